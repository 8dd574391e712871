# Writes the record columns of the batch text result from the layout table,
# independently of the program; the expected lines in the tests came from here.
def text(idv, fam, blk, age, soil, dust, water, air, other, abss, absd, pbb):
    t = "%7s " % idv
    for v in (fam, blk):
        t += ("%3.3d " % v) if v is not None else "%s " % "---"
    t += ("%3d" % age if age is not None else "---") + " "
    k, v = soil
    t += {"p": lambda: "%8.1f  " % v, "s": lambda: "%8s%c " % ("%.1f" % v, "*"), "m": lambda: "%8s  " % "---"}[k]()
    k, v = dust
    t += {"p": lambda: "%9.1f  " % v, "s": lambda: "%9s%c " % ("%.1f" % v, "*"),
          "m": lambda: "%9s  " % ("%s  " % "---")}[k]()
    k, v = water
    t += ("%6.2f%c       " % (v, ' ')) if k == "p" else "%6s%c       " % ("%.2f" % v, "*")
    k, v = air
    t += ("%5.2f     " % v) if k == "p" else "%5s%c      " % ("%.2f" % v, "*")
    k, v = other
    t += ("%6.3f   " % v) if k == "p" else "%6s%c " % ("%6.3f" % v, "*")
    for k, v in (abss, absd):
        t += ("%6.3f  " % v) if k == "p" else "%6s%c " % ("%6.3f" % v, "*")
    t += ("%5.1f    " % pbb) if pbb is not None else "%5s    " % "---"
    return t


P = lambda v: ("p", v)
S = lambda v: ("s", v)
M = ("m", 0)
print(repr(text("A1", 1, 1, 36, P(200), S(200), S(4), S(0.1), S(0), S(30), S(30), None)))
print(repr(text("B2", 2, 3, 84, S(150), P(150), P(4), P(0.1), P(0), P(60), P(30), 5.5)))
print(repr(text("Kid", 1234, 7, 84, S(75.25), P(75.25), P(1.5), P(0.25), P(2), P(40), P(50), 3)))
print(repr(text("LONGID99", None, None, 12, M, M, P(4), P(0.1), P(0), P(30), P(30), None)))
print(repr(text("D4", 1, 1, 24, M, M, P(4), P(0.1), P(0), P(30), P(30), 1)))
print(repr("%7.2f     " % 3.14159 + "%8.3f" % 12.3456))
