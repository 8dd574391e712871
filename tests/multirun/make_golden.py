# Writes the golden multiple-run files for a soil sweep of the shipped default
# inputs from 200 to 400 mg/kg in 2 steps, from the written layout, with the
# numbers of tests/inputs/independent_run.py (float32 recalculation of the
# model, run once per soil value). Never produced by the program itself.
#   python3 tests/multirun/make_golden.py   (from the repository root)
import math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = open(os.path.join(HERE, '..', 'inputs', 'independent_run.py')).read()
assert SOURCE.count('F(i)*200)') == 1


def model(soil_value):
    g = {'__name__': 'independent_run'}
    sys.argv = ['independent_run.py', 'single']
    import contextlib, io
    with contextlib.redirect_stdout(io.StringIO()):
        exec(SOURCE.replace('F(i)*200)', 'F(i)*%r)' % float(soil_value)), g)
    F = g['F']
    aS, aD, aDi, aW, f, S = g['aS'], g['aD'], g['aDi'], g['aW'], g['f'], g['S']
    soil_i, dust_i, water_i, air_i, diet = g['soil'], g['dust'], g['water'], g['air'], g['diet']
    per = {k: [0.0] * 85 for k in ('air', 'sd', 'diet', 'water', 'alt')}
    for m in range(85):
        y = 0 if m == 0 else (m - 1) // 12
        bw = F(17.261 / (math.exp((m - 48.76) / -20.63) + 1) + 8.375 / (math.exp((m - 3.8) / -3.6) + 1))
        s = F(F(F(dust_i[y] * aD) + F(soil_i[y] * aS)) + F(diet[y] * aDi)); s = F(s + F(water_i[y] * aW))
        D = F(1 + F(s / F(F(bw / F(12.3)) * S)))
        def U(I, a): return F(F(F(I * F(F(1 - f) * a)) / D) + F(I * F(f * a)))
        per['water'][m] = U(water_i[y], aW); per['diet'][m] = U(diet[y], aDi)
        per['sd'][m] = F(U(soil_i[y], aS) + U(dust_i[y], aD))
        per['air'][m] = F(F(F(32.0) * F(0.01)) * air_i[y])
    def yearly(series):
        out = []
        for y in range(7):
            months = range(6, 13) if y == 0 else range(12 * y + 1, 12 * y + 13)
            s = 0.0
            for m in months: s = F(s + series[m])
            out.append(F(s / len(months)))
        return out
    up = {k: yearly(v) for k, v in per.items()}
    total = [F(F(F(F(up['diet'][y] + up['sd'][y]) + up['water'][y]) + up['alt'][y]) + up['air'][y]) for y in range(7)]
    pbb = g['pbb']
    ypbb = [F(sum(pbb[7:13]) / 6)] + [F(sum(pbb[12 * k + 1:12 * k + 13]) / 12) for k in range(1, 7)]
    return dict(F=F, g=g, up=up, total=total, ypbb=ypbb, soil=float(soil_value))


STEPS = [model(200), model(400)]
F = STEPS[0]['F']
g0 = STEPS[0]['g']
def T(x): return '%.3f' % F(x)
def B(x): return '%.1f' % F(x)
def W(text, width): return text.rjust(width)
def label(y): return '6-12' if y == 0 else '%d-%d' % (12 * y, 12 * y + 12)
def text_row(y): return '        6-12' if y == 0 else '\n     ' + label(y)
def sheet_row(y): return '6-12\t' if y == 0 else '\n' + label(y) + '\t'

indoor = 30.0; hours = g0['hours']; vent = g0['vent']; lung = [32.0] * 7; outdoor = [0.1] * 7
diet = g0['diet']; cons = g0['cons']; water_conc = 4.0; # Soil.inp: dust and soil options 0 (constant), constant dust 200, per-year dust 150.
# The text table shows the constant dust of option 0; the model (and the
# spreadsheet) uses the per-year dust.
dust_const = 200.0; model_dust = 150.0; alt = [0.0] * 7; maternal = 1.0
MU, CUBE = '\xb5', '\xb3'
MEDIUM = 'Soil (mg/kg)'
user = dict(name='Ann Lee', date='05/01/2024', site='Elm Street', unit='OU-1')


def text_result():
    o = [' ' * 18 + 'MORVANE Version 2.0\n\n', '     \n', '     \n\n',
         '     While VARDO Model output is generally written with three digits to the right of the\n',
         '     decimal point, the true precision of the output is strongly influenced by least precise\n',
         '     input values.\n\n', '     ' + '=' * 82,
         '\n     Model Version: 2.0 Build1', '\n     User Name: ' + user['name'], '\n     Date: ' + user['date'],
         '\n     Site Name: ' + user['site'], '\n     Operable Unit: ' + user['unit'], '\n     Run Mode: Research']
    for n, st in enumerate(STEPS, 1):
        up, total, ypbb = st['up'], st['total'], st['ypbb']
        o += ['\n     ' + '=' * 82, '\n\n     Multiple Runs: NO. %d' % n, '    ', '     Medium: ' + MEDIUM, '\n',
              '\n     ' + '*' * 72, '\n          INPUT VARIABLES', '\n     ' + '*' * 72]
        o += ['\n\n     ****** Air ****** \n\n', '     Month     Conc (' + MU + 'g Pb/m' + CUBE + ')\n',
              '     ' + '-' * 28 + '\n']
        for y in range(7): o += [text_row(y), W(T(outdoor[y]), 11 if y == 0 else 12)]
        o += ['\n\n     Indoor Air Pb Concentration: ' + T(indoor) + ' percent of outdoor.\n\n',
              '     Other Air Parameters:\n',
              '     Month        Time       Ventilation        Lung\n',
              '                   Outdoors       Rate          Absorption\n',
              '                   (hours)       (m' + CUBE + '/day)         (%)\n',
              '     ' + '-' * 51 + '\n']
        for y in range(7):
            o += [text_row(y), W(T(hours[y]), 11 if y == 0 else 12), W(T(vent[y]), 14), W(T(lung[y]), 15)]
        o += ['\n\n     ****** Diet ******\n\n', '     Month   Diet Intake (' + MU + 'g Pb/day)\n',
              '     ' + '-' * 34 + '\n']
        for y in range(7): o += [text_row(y), W(T(diet[y]), 11 if y == 0 else 12)]
        o += ['\n\n     ****** Drinking Water ******\n\n', '     Water Consumption: \n',
              '     Month     Water (L/day)\n', '     ' + '-' * 34 + '\n']
        for y in range(7): o += [text_row(y), W(T(cons[y]), 11 if y == 0 else 12)]
        o += ['\n\n     Drinking Water Concentration: ' + T(water_conc) + ' ' + MU + 'g Pb/L\n']
        o += ['\n\n     ****** Soil& Dust ******\n', '\n    Month', W('Soil (' + MU + 'g Pb/g)', 28),
              W('House Dust (ug Pb/g)\n', 28), '     ' + '-' * 61]
        for y in range(7):
            o += ['\n        6-12' if y == 0 else '\n     ' + label(y), W(T(st['soil']), 21 if y == 0 else 22),
                  W(T(dust_const), 25)]
        o += ['\n\n     ****** Alternate Intake ******\n\n', '     Month', W('Alternate (' + MU + 'g Pb/day)\n', 27),
              '     ' + '-' * 32 + '\n']
        for y in range(7): o += [text_row(y), W(T(alt[y]), 11 if y == 0 else 12)]
        o += ['\n\n     ****** Maternal Contribution: Infant Model ******\n\n',
              '     Maternal Blood Concentration: ' + T(maternal) + ' ' + MU + 'g Pb/dL \n\n']
        stars = '     ' + '*' * 72 + '\n'
        rule = '     ' + '-' * 72 + '\n'
        o += ['\n', stars, '          CALCULATED BLOOD LEAD AND LEAD UPTAKES:\n', stars + '\n',
              '     Month            Air                Diet               Alternate       Water\n',
              '                    (' + MU + 'g/day)            (' + MU + 'g/day)            (' + MU +
              'g/day)      (' + MU + 'g/day)\n', rule]
        for y in range(7):
            o += [text_row(y), W(T(up['air'][y]), 13 if y == 0 else 14), W(T(up['diet'][y]), 20),
                  W(T(up['alt'][y]), 20), W(T(up['water'][y]), 15)]
        o += ['\n\n', '     Month       Soil+Dust            Total               Blood\n',
              '                    (' + MU + 'g/day)           (' + MU + 'g/day)             (' + MU + 'g/dL)\n',
              rule]
        for y in range(7):
            o += [text_row(y), W(T(up['sd'][y]), 13 if y == 0 else 14), W(T(total[y]), 20), W(B(ypbb[y]), 19)]
        o += ['\n']
    return ''.join(o)


def sheet_result():
    o = ['     MORVANE\tVersion 2.0\n\n', '     \n', '     \n\n',
         '     While VARDO Model output is generally written with three digits to the right of the\n',
         '     decimal point, the true precision of the output is strongly influenced by least precise\n',
         '     input values.\n\n', '     Model Version:\t2.0 Build1\n', '     User Name:\t' + user['name'] + '\n',
         '     Date:\t' + user['date'] + '\n', '     Site Name:\t' + user['site'] + '\n',
         '     Operable Unit:\t' + user['unit'] + '\n', '     Run Mode:\tResearch\n\n']
    for n, st in enumerate(STEPS, 1):
        up, total, ypbb = st['up'], st['total'], st['ypbb']
        o += ['\nMultiple Runs:   NO. %d\n' % n, '\nMedium: ' + MEDIUM + '\n']
        o += ['\n***Air***\n\n', 'Age\tConc (' + MU + 'g Pb/m' + CUBE + ')\n']
        for y in range(7): o += [sheet_row(y), T(outdoor[y])]
        o += ['\n\nIndoor Air Pb Concentration:\t' + T(indoor) + ' percent of outdoor.\n', 'Other Air Parameters:\n\n',
              'Age\t', 'Time Outdoors (hours)\t', 'Ventilation Rate (m' + CUBE + '/day)\t', 'Lung Absorption (%)\n']
        for y in range(7): o += [sheet_row(y), '\t'.join(T(v[y]) for v in (hours, vent, lung))]
        o += ['\n\n***Diet***\n\n', 'Age\tDiet Intake(' + MU + 'g/day)\n']
        for y in range(7): o += [sheet_row(y), T(diet[y])]
        o += ['\n\n***Drinking Water***\n\n', 'Water Consumption: \n\n', 'Age\tWater (L/day)\n']
        for y in range(7): o += [sheet_row(y), T(cons[y])]
        o += ['Drinking Water Concentration:\t' + T(water_conc) + MU + 'g Pb/L\n']
        # house dust: the dust the run used (150 for both steps)
        o += ['\n\n***Soil& Dust***\n\n', 'Age\tSoil (' + MU + 'g Pb/g)\tHouse Dust (' + MU + 'g Pb/g)\n']
        for y in range(7): o += [sheet_row(y), T(st['soil']), '\t', T(model_dust)]
        o += ['\n\n***Alternate Intake***\n\n', 'Age\tAlternate (' + MU + 'g Pb/day)\n']
        for y in range(7): o += [sheet_row(y), T(alt[y])]
        o += ['\n\n***Maternal Contribution: Infant Model***\n\n',
              'Maternal Blood Concentration:\t' + T(maternal) + ' ' + MU + 'g Pb/dL \n\n']
        o += ['\nCALCULATED BLOOD LEAD AND LEAD UPTAKES:\n\n', 'Year\t', 'Air (' + MU + 'g/day)\t',
              'Diet (' + MU + 'g/day)\t', 'Alternate (' + MU + 'g/day)\t', 'Water (' + MU + 'g/day)\n']
        for y in range(7): o += [sheet_row(y), '\t'.join(T(up[k][y]) for k in ('air', 'diet', 'alt', 'water'))]
        o += ['\n\nYear', '\t', 'Soil+Dust (' + MU + 'g/day)\t', 'Total (' + MU + 'g/day)\t', 'Blood (' + MU + 'g/dL)\n']
        for y in range(7): o += [sheet_row(y), T(up['sd'][y]), '\t', T(total[y]), '\t', B(ypbb[y])]
        o += ['\n', '\n\n']
    return ''.join(o)


def save(name, text):
    with open(os.path.join(HERE, 'golden', name), 'wb') as out:
        out.write(text.replace('\n', '\r\n').encode('cp1252'))


save('MultiRun.txt', text_result())
save('MultiRun.tab', sheet_result())
