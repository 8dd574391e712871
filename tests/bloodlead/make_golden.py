# Writes the golden blood-lead-against-soil files for the shipped default
# inputs (soil swept 0, 200, 400 mg/kg in 3 runs, mean over 12 to 72 months)
# from the written layout, with blood lead from tests/inputs/independent_run.py
# (float32 recalculation of the model) run once per soil value. Never produced
# by the program itself.
#   python3 tests/bloodlead/make_golden.py   (from the repository root)
import contextlib, io, os, struct

HERE = os.path.dirname(os.path.abspath(__file__))
MODEL = open(os.path.join(HERE, '..', 'inputs', 'independent_run.py')).read()
SOIL_TERM = 'F(F(F(i)*200)'
assert MODEL.count(SOIL_TERM) == 1

def F(x): return struct.unpack('f', struct.pack('f', x))[0]

def pbb_for_soil(conc):
    g = {'__name__': 'model'}
    import sys
    argv = sys.argv
    sys.argv = ['independent_run.py', 'single']
    try:
        with contextlib.redirect_stdout(io.StringIO()):
            exec(MODEL.replace(SOIL_TERM, 'F(F(F(i)*%r)' % float(conc)), g)
    finally:
        sys.argv = argv
    return g['pbb']

def mean_12_72(pbb):
    s = 0.0
    for m in range(13, 73): s = F(s + pbb[m])
    return F(s / F(60))

soils = [0.0, 200.0, 400.0]
means = [mean_12_72(pbb_for_soil(c)) for c in soils]
MU = '\xb5'

def T(x): return '%.3f' % F(x)
def B(x): return '%.1f' % F(x)

header = [' ' * 18 + 'MORVANE Version 2.0\n\n', '     \n', '     \n\n',
          '     While VARDO Model output is generally written with three digits to the right of the\n',
          '     decimal point, the true precision of the output is strongly influenced by least precise\n',
          '     input values.\n\n', '     ' + '=' * 82,
          '\n     Model Version: 2.0 Build1', '\n     User Name: Ann Lee', '\n     Date: 05/01/2024',
          '\n     Site Name: Elm Street', '\n     Operable Unit: OU-1', '\n     Run Mode: Research']
text = header + ['\n     ' + '=' * 82 + '\n\n', '     The result for Blood Media run: \n',
                 '     The medium is: Soil (mg/kg)\n', '     The age range is: 12 to 72 months\n\n',
                 '     Medium Concentration' + ' ' * 8 + 'Blood Concentration (' + MU + 'g/dL)\n',
                 '     ' + '-' * 58 + '\n']
for c, p in zip(soils, means): text.append(T(c).rjust(18) + B(p).rjust(21) + '\n')

sheet = ['     MORVANE\tVersion 2.0\n\n', '     \n', '     \n\n',
         '     While VARDO Model output is generally written with three digits to the right of the\n',
         '     decimal point, the true precision of the output is strongly influenced by least precise\n',
         '     input values.\n\n', '     Model Version:\t2.0 Build1\n', '     User Name:\tAnn Lee\n',
         '     Date:\t05/01/2024\n', '     Site Name:\tElm Street\n', '     Operable Unit:\tOU-1\n',
         '     Run Mode:\tResearch\n\n',
         '\nThe result for Blood Media run: \n', 'The medium is: Soil (mg/kg)\n',
         'The age range is: 12 to 72 months\n\n', 'Medium Concentration\tBlood Concentration (' + MU + 'g/dL)\n']
for c, p in zip(soils, means): sheet.append(T(c) + '\t' + B(p) + '\n')

# the line graph file: medium 0, age range 19, then the pairs ("%g"), no final line end
lin = '\n'.join(['0', '19'] + ['%g\n%.6g' % (c, p) for c, p in zip(soils, means)])

def write(name, parts):
    data = ''.join(parts).replace('\n', '\r\n').encode('cp1252')
    open(os.path.join(HERE, 'golden', name), 'wb').write(data)

write('BloodPb.txt', text)
write('BloodPb.tab', sheet)
write('BloodPb.lin', [lin])
print(' '.join('%.6f' % m for m in means))
