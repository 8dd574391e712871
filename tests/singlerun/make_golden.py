# Writes the golden single-run files for the shipped default inputs from the
# written layout, with the numbers of tests/inputs/independent_run.py (float32
# recalculation of the model, run here and extended by the per-pathway uptake
# means). Never produced by the program itself.
#   python3 tests/singlerun/make_golden.py   (from the repository root)
import contextlib, io, os, runpy, struct, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.argv = ['independent_run.py', 'single']
with contextlib.redirect_stdout(io.StringIO()):
    g = runpy.run_path(os.path.join(HERE, '..', 'inputs', 'independent_run.py'))
F = g['F']

def T(x): return '%.3f' % F(x)
def B(x): return '%.1f' % F(x)
def W(text, width): return text.rjust(width)
def label(y): return '6-12' if y == 0 else '%d-%d' % (12 * y, 12 * y + 12)
def text_row(y): return '       6-12 ' if y == 0 else '\n     ' + label(y)
def sheet_row(y): return '6-12\t' if y == 0 else '\n' + label(y) + '\t'

# inputs (data/Input/*.inp)
indoor = 30.0
hours = g['hours']; vent = g['vent']; lung = [32.0] * 7; outdoor = [0.1] * 7
diet = g['diet']; cons = g['cons']; water_conc = 4.0
soil_conc = [200.0] * 7; dust_conc = [150.0] * 7; alt = [0.0] * 7; maternal = 1.0

# per-pathway daily uptakes of every month, in the model's order of summing
aS, aD, aDi, aW, f, S = g['aS'], g['aD'], g['aDi'], g['aW'], g['f'], g['S']
soil_i, dust_i, water_i, air_i = g['soil'], g['dust'], g['water'], g['air']
import math
per = {k: [0.0] * 85 for k in ('air', 'sd', 'diet', 'water', 'alt')}
for m in range(85):
    y = 0 if m == 0 else (m - 1) // 12
    bw = F(17.261 / (math.exp((m - 48.76) / -20.63) + 1) + 8.375 / (math.exp((m - 3.8) / -3.6) + 1))
    s = F(F(F(dust_i[y] * aD) + F(soil_i[y] * aS)) + F(diet[y] * aDi)); s = F(s + F(water_i[y] * aW))
    D = F(1 + F(s / F(F(bw / F(12.3)) * S)))
    def U(I, a): return F(F(F(I * F(F(1 - f) * a)) / D) + F(I * F(f * a)))
    per['water'][m] = U(water_i[y], aW); per['diet'][m] = U(diet[y], aDi)
    per['sd'][m] = F(U(soil_i[y], aS) + U(dust_i[y], aD))
    per['alt'][m] = 0.0
    per['air'][m] = F(F(F(lung[y]) * F(0.01)) * air_i[y])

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

user = dict(name='Ann Lee', date='05/01/2024', site='Elm Street', unit='OU-1')
MU, CUBE = '\xb5', '\xb3'

def text_result():
    o = [' ' * 18 + 'MORVANE Version 2.0\n\n', '     \n', '     \n\n',
         '     While VARDO Model output is generally written with three digits to the right of the\n',
         '     decimal point, the true precision of the output is strongly influenced by least precise\n',
         '     input values.\n\n', '     ' + '=' * 82,
         '\n     Model Version: 2.0 Build1', '\n     User Name: ' + user['name'], '\n     Date: ' + user['date'],
         '\n     Site Name: ' + user['site'], '\n     Operable Unit: ' + user['unit'], '\n     Run Mode: Research']
    o += ['\n     ' + '=' * 82, '\n\n     ****** Air ******\n\n',
          '     Indoor Air Pb Concentration: ' + T(indoor) + ' percent of outdoor.\n',
          '     Other Air Parameters:\n\n',
          '     Month      Time        Ventilation          Lung          Outdoor Air\n',
          '                  Outdoors          Rate          Absorption       Pb Conc\n',
          '                  (hours)        (m' + CUBE + '/day)            (%)            (' + MU + 'g Pb/m' + CUBE + ')\n',
          '     ' + '-' * 70]
    for y in range(7):
        o += [('\n       6-12 ' if y == 0 else '\n     ' + label(y)), W(T(hours[y]), 11 if y == 0 else 12),
              W(T(vent[y]), 16), W(T(lung[y]), 18), W(T(outdoor[y]), 16)]
    o += ['\n\n     ****** Diet ******\n\n', '     Month    Diet Intake(' + MU + 'g/day)\n', '     ' + '-' * 35 + '\n']
    for y in range(7): o += [text_row(y), W(T(diet[y]), 11 if y == 0 else 12)]
    o += ['\n\n     ****** Drinking Water ******\n\n', '     Water Consumption: \n', '     Month     Water (L/day)\n',
          '     ' + '-' * 35 + '\n']
    for y in range(7): o += [text_row(y), W(T(cons[y]), 11 if y == 0 else 12)]
    o += ['\n', '\n     Drinking Water Concentration: ' + T(water_conc) + ' ' + MU + 'g Pb/L\n']
    o += ['\n     ****** Soil & Dust ******\n']
    o += ['\n     Month', W(' Soil (' + MU + 'g Pb/g)', 24), W('House Dust (' + MU + 'g Pb/g)\n', 28),
          '     ' + '-' * 56 + '\n']
    for y in range(7): o += [text_row(y), W(T(soil_conc[y]), 21 if y == 0 else 22), W(T(dust_conc[y]), 20)]
    o += ['\n\n     ****** Alternate Intake ******\n\n', '     Month', W('Alternate (' + MU + 'g Pb/day)\n', 28),
          '     ' + '-' * 35 + '\n']
    for y in range(7): o += [text_row(y), W(T(alt[y]), 10 if y == 0 else 11)]
    o += ['\n\n     ****** Maternal Contribution: Infant Model ******\n\n',
          '     Maternal Blood Concentration: ' + T(maternal) + ' ' + MU + 'g Pb/dL \n\n']
    o += ['     ' + '*' * 41 + '\n', '     CALCULATED BLOOD LEAD AND LEAD UPTAKES:  \n', '     ' + '*' * 41 + '\n\n',
          '     Month          Air                Diet               Alternate       Water\n',
          '                   (' + MU + 'g/day)           (' + MU + 'g/day)              (' + MU + 'g/day)      (' + MU + 'g/day)\n',
          '     - ' + '-' * 78 + '\n']
    for y in range(7):
        o += [text_row(y), W(T(up['air'][y]), 13 if y == 0 else 14), W(T(up['diet'][y]), 20), W(T(up['alt'][y]), 20),
              W(T(up['water'][y]), 15)]
    o += ['\n\n', '     Month        Soil+Dust           Total               Blood\n',
          '                    (' + MU + 'g/day)            (' + MU + 'g/day)             (' + MU + 'g/dL)\n',
          '     ' + '-' * 63 + '\n']
    for y in range(7):
        o += [text_row(y), W(T(up['sd'][y]), 13 if y == 0 else 14), W(T(total[y]), 20), W(B(ypbb[y]), 19)]
    o += ['\n\n']
    return ''.join(o)

def sheet_result():
    o = ['     MORVANE\tVersion 2.0\n\n', '     \n', '     \n\n',
         '     While VARDO Model output is generally written with three digits to the right of the\n',
         '     decimal point, the true precision of the output is strongly influenced by least precise\n',
         '     input values.\n\n', '     Model Version:\t2.0 Build1\n', '     User Name:\t' + user['name'] + '\n',
         '     Date:\t' + user['date'] + '\n', '     Site Name:\t' + user['site'] + '\n',
         '     Operable Unit:\t' + user['unit'] + '\n', '     Run Mode:\tResearch\n\n']
    o += ['\n\n*** Air ***\n\n', 'Indoor Air Pb Concentration:\t' + T(indoor) + ' percent of outdoor.\n',
          'Other Air Parameters:\n\n', 'Age\t', 'Time Outdoors (hours)\t', 'Ventilation Rate (m' + CUBE + '/day)\t',
          'Lung Absorption (%)\t', 'Outdoor Air Pb Conc (' + MU + 'g Pb/m' + CUBE + ')\n']
    for y in range(7): o += [sheet_row(y), '\t'.join(T(v[y]) for v in (hours, vent, lung, outdoor))]
    o += ['\n\n*** Diet ***\n\n', 'Age\tDiet Intake (' + MU + 'g/day)\n']
    for y in range(7): o += [sheet_row(y), T(diet[y])]
    o += ['\n\n*** Drinking Water ***\n\n', 'Drinking Water Concentration:\t' + T(water_conc) + ' ' + MU + 'g Pb/L\n',
          'Water Consumption: \n\n', 'Age\tWater (L/day)\n']
    for y in range(7): o += [sheet_row(y), T(cons[y])]
    o += ['\n', '\n\n*** Soil & Dust ***\n\n', 'Age\tSoil (' + MU + 'g Pb/g)\tHouse Dust (' + MU + 'g Pb/g)\n']
    for y in range(7): o += [sheet_row(y), T(soil_conc[y]), '\t', T(dust_conc[y])]
    o += ['\n\n*** Alternate Intake ***\n\n', 'Age\tAlternate (' + MU + 'g Pb/day)\n']
    for y in range(7): o += [sheet_row(y), T(alt[y])]
    o += ['\n\n*** Maternal Contribution: Infant Model ***\n\n',
          'Maternal Blood Concentration:\t' + T(maternal) + ' ' + MU + 'g Pb/dL \n\n']
    o += ['\nCALCULATED BLOOD LEAD AND LEAD UPTAKES:\n\n', 'Year\t', 'Air (' + MU + 'g/day)\t', 'Diet (' + MU + 'g/day)\t',
          'Alternate (' + MU + 'g/day)\t', 'Water (' + MU + 'g/day)\n']
    for y in range(7): o += [sheet_row(y), '\t'.join(T(up[k][y]) for k in ('air', 'diet', 'alt', 'water'))]
    o += ['\n\nYear', '\t', 'Soil+Dust (' + MU + 'g/day)\t', 'Total (' + MU + 'g/day)\t', 'Blood (' + MU + 'g/dL)\n']
    for y in range(7): o += [sheet_row(y), T(up['sd'][y]), '\t', T(total[y]), '\t', B(ypbb[y])]
    return ''.join(o)

def graph_file():
    # "%g" of the independent float32 values; the test compares these numbers
    # with a tolerance, the structure exactly.
    return ''.join(['1\n'] + ['%g\n' % F(v) for v in ypbb] + ['%g\n' % F(v) for v in pbb])

def save(name, text):
    with open(os.path.join(HERE, 'golden', name), 'wb') as out:
        out.write(text.replace('\n', '\r\n').encode('cp1252'))

save('RunModel.txt', text_result())
save('RunModel.tab', sheet_result())
save('RunModel.grf', graph_file())
