# Independent re-calculation of a whole run from the built-in inputs, written
# from the model equations; "python3 independent_run.py single" rounds every step
# to float32 as the model does. Prints the yearly means and their "%.1f" text.
# F rounds to float32 when SINGLE is set, else leaves doubles.
#
# "python3 independent_run.py table > independent_pbb.txt" writes the monthly
# blood lead, nine significant digits, of the cases test_model_inputs.cpp runs:
# the shipped defaults at time-step codes 1, 4 and 11, and code 1 with an
# alternate diet, mixed drinking water and the multiple source analysis with
# other dust sources (their input files are spelled out below and in the test).
import math, struct, sys
SINGLE = len(sys.argv) > 1
def F(x):
    return struct.unpack('f', struct.pack('f', x))[0] if SINGLE else x
def E(x): return F(math.exp(x))
# inputs
hours=[1,2,3,4,4,4,4]; vent=[3.2159,4.9704,6.0857,6.9538,7.682,8.3179,8.8872]
air=[F(F(F(F(F(F(F(30)*F(0.01))*F(0.1))*F(24-h)) + F(h*F(0.1)))/24)*F(v)) for h,v in zip(hours,vent)]
diet=[2.26,1.96,2.13,2.04,1.95,2.05,2.22]
ing=[0.085,0.135,0.135,0.135,0.1,0.09,0.085]
soil=[F(F(F(i)*200)*F(F(45)*F(0.01))) for i in ing]
dust=[F(F(F(i)*150)*F(F(100-45)*F(0.01))) for i in ing]
cons=[0.2,0.5,0.52,0.53,0.55,0.58,0.59]
water=[F(F(c)*4) for c in cons]
diet=[F(d) for d in diet]
lung=32
aS=F(0.3); aD=F(0.3); aDi=F(0.5); aW=F(0.5); aA=0.0; f=F(0.2); S=100.0
NONE=[0.0]*7

# Monthly uptake (µg per 30-day month) from the yearly intakes (µg/day).
def uptake(soil, dust, diet, water, air, altdust=NONE, alt=NONE):
    upt=[0.0]*85
    for m in range(85):
        y=0 if m==0 else (m-1)//12
        bw=F(17.261/(math.exp((m-48.76)/-20.63)+1)+8.375/(math.exp((m-3.8)/-3.6)+1))
        s=F(F(F(F(altdust[y]*aD)+F(dust[y]*aD))+F(soil[y]*aS))+F(diet[y]*aDi)); s=F(s+F(alt[y]*aA)); s=F(s+F(water[y]*aW))
        D=F(1+F(s/F(F(bw/F(12.3))*S)))
        def U(I,a): return F(F(F(I*F(F(1-f)*a))/D)+F(I*F(f*a)))
        tot=F(U(water[y],aW)+U(diet[y],aDi)); tot=F(tot+U(dust[y],aD)); tot=F(tot+U(soil[y],aS)); tot=F(tot+U(altdust[y],aD)); tot=F(tot+U(alt[y],aA))
        tot=F(tot+F(F(F(lung)*F(0.01))*air[y]))
        upt[m]=F(30*tot)
    return upt
def L(a,A,c,w): return F(F(A)/F(E(F(F(a-F(c))/F(-w)))+1))
def sizes(a):
    a=F(a)
    Vb=F(L(a,21.86,88.15,26.73)+L(a,10.67,6.87,7.09))
    Vr=F(L(a,26.47,129.61,25.98)+L(a,4.31,6.45,10.0))
    Vp=F(L(a,8.83,65.66,23.62)+L(a,6.46,6.81,5.74))
    Ve=F(F(0.73)*Vb)
    BW=F(L(a,17.261,48.76,20.63)+L(a,8.375,3.8,3.6))
    Wl=F(L(a,0.584,55.65,37.64)+L(a,0.261,9.82,3.67))
    Wk=F(L(a,0.106,65.37,34.11)+L(a,0.05,5.24,4.24))
    Ws=F(F(BW*F(0.105))+F(0.3)); Wc=F(Ws*F(0.8)); Wt=F(Ws*F(0.2))
    Wo=F(F(F(F(F(BW-Wk)-Wl)-Wt)-Wc)-F(F(Vb*F(1.056))/10)); Wo=F(Wo-F(F(Vb*F(0.73))/10))
    R=lambda r,sc,b: F(F(F(1-E(F(a*F(r))))*F(sc))+F(b))
    return dict(Vb=Vb,Vr=Vr,Vp=Vp,Ve=Ve,BW=BW,Wl=Wl,Wk=Wk,Wc=Wc,Wt=Wt,Wo=Wo,
        Rk=R(-0.0468,2.35,0.777),Rl=R(-0.0462,3.5,1.1),Rb=R(-0.000942,215,6),Ro=R(-0.00749,0.437,0.931))
Z=[sizes(a) for a in range(85)]
# Blood lead of months 0 to 84 with N sub-steps per month (180: code 1,
# 2880: code 4, 1: code 11).
def biokinetics(upt, N=180, maternal=1.0):
    dt=F(30/N); k1=F(F(0.1)/dt); k2=F(F(9.95703125)/dt)
    B0=F(F(0.85)*maternal); pbb=[B0]+[0]*84
    M0=F(F(Z[0]['Vp']+Z[0]['Vr'])*B0)
    Yr=F(F(k2*M0)/F(k1+k2)); Yp=F(F(F(k1*M0)/F(k1+k2))*F(1.25))
    z=Z[0]
    liv=F(F(B0*13)*z['Wl']); kid=F(F(B0*F(10.6))*z['Wk']); oth=F(F(B0*16)*z['Wo']); tra=F(F(B0*F(51.2))*z['Wt']); cor=F(F(B0*F(78.9))*z['Wc'])
    for i in range(84):
        j=i+1; z=Z[j]
        s=F(math.pow(F(z['BW']/F(12.3)),0.333)); V=F(z['Vb']/10)
        T20=F(20*s); T10=F(10*s); T15=F(T20*F(0.75)); T11=F(T15*F(0.75))
        pL=pK=pO=F(T10/100); pT=F(s/20); pC=F(s/80); pOut=F(T20/100)
        kP=F(F(z['Wk']/V)*F(z['Rk']*T10))
        lOut=F(F(F(z['Wl']/V)*z['Rl'])*T15)
        lP=F(F(F(z['Rl']*T10)*z['Wl'])/F(F(1-F(T10/T15))*V))
        oOut=F(F(F(z['Wo']/V)*z['Ro'])*T11)
        oP=F(F(F(z['Ro']*T10)*z['Wo'])/F(F(1-F(T10/T11))*V))
        bP=F(F(F(F(z['Wc']+z['Wt'])/V)*z['Rb'])*s)
        Tl=F(1/F(F(1/lOut)+F(1/lP))); To=F(1/F(F(1/oOut)+F(1/oP)))
        cL=F(F(lP/dt)+F(lP/Tl)); cK=F(F(kP/dt)+1); cO=F(F(oP/dt)+F(oP/To)); cT=F(F(bP/dt)+1)
        dL=F(F(dt/Tl)+1); dK=F(F(dt/kP)+1); dO=F(F(dt/To)+1); dT=F(F(dt/bP)+1); dR=F(F(dt/F(9.95703125))+1)
        u=F(upt[j]/N); Vpe=F(z['Ve']+z['Vp']); Vr0=Z[i]['Vr']; tot=0.0
        for n in range(N):
            tR=F(F(0.1)/F(1-F(F(Yr/Vr0)/1200)))
            num=F(Yr/F(k2+1))
            for a,b in ((liv,cL),(kid,cK),(oth,cO),(tra,cT),(cor,cT)): num=F(num+F(a/b))
            num=F(num+F(u+Yp))
            d1=F(1/tR)
            for t in (pOut,pL,pK,pO,pT,pC): d1=F(d1+F(1/t))
            d2=F(1/F(F(k2+1)*tR))
            for c,t in ((cL,pL),(cK,pK),(cO,pO),(cT,pT),(cT,pC)): d2=F(d2+F(1/F(c*t)))
            den=F(F(F(d1*dt)+1)-F(d2*dt))
            Yp=F(num/den); Fl=F(dt*Yp)
            Yr=F(F(Yr+F(Fl/tR))/dR)
            liv=F(F(F(Fl/pL)+liv)/dL); kid=F(F(F(Fl/pK)+kid)/dK); oth=F(F(F(Fl/pO)+oth)/dO)
            tra=F(F(F(Fl/pT)+tra)/dT); cor=F(F(F(Fl/pC)+cor)/dT)
            tot=F(tot+F(F(F(F(z['Vp']*Yp)/Vpe)+Yr)/z['Vb']))
        pbb[j]=F(tot/N)
    return pbb
pbb=biokinetics(uptake(soil,dust,diet,water,air))
yr=[sum(pbb[7:13])/6]+[sum(pbb[12*k+1:12*k+13])/12 for k in range(1,7)]
if sys.argv[1:2]!=['table']:
    print(' '.join('%.4f'%x for x in yr))
    print(' '.join('%.1f'%x for x in yr))
    print('air', ' '.join('%.4f'%x for x in air))

# Sums taken left to right in float32.
def SUM(*terms):
    t=F(terms[0])
    for x in terms[1:]: t=F(t+x)
    return t

# Alternate diet (Diet.tmp option 1): fruit 0.5 µg/g at 20 %, vegetables 0.8 at
# 30 %, fish 1.2 at 25 %, game 2 at 10 %.
K=[[0.15484883,1.8764317,0.020589983,0.31718194,0.13207382,0.1562956,46.3311,38.19294,34.823],
   [0.28626776,3.867992,0.02261972,0.48010245,0.11221787,0.26112518,69.0338,56.074738,64.377],
   [0.35534343,3.8808553,0.02729481,0.55464053,0.12205647,0.27249455,72.421906,65.01689,79.911],
   [0.39037484,3.8931742,0.034643214,0.58905905,0.14744177,0.32575473,86.6951,70.20017,87.789],
   [0.4377593,4.014015,0.031895462,0.6774714,0.16145752,0.32155606,86.8065,79.12222,98.445],
   [0.4395113,4.3519945,0.03995184,0.69035155,0.18624443,0.32901657,90.44501,82.13981,98.839],
   [0.44542104,4.2901735,0.036209945,0.6483752,0.15783474,0.3750161,98.8863,76.87872,100.168]]
def alternate_diet(fruitC,vegC,fishC,gameC,fruitF,vegF,fishF,gameF):
    fruitC,vegC,fishC,gameC,fruitF,vegF,fishF,gameF=[F(x) for x in (fruitC,vegC,fishC,gameC,fruitF,vegF,fishF,gameF)]
    v=F(1-vegF) if vegF>0 else 1.0
    fr=F(1-fruitF) if fruitF>0 else 1.0
    m=F(F(1-fishF)-gameF); m=m if m>=0 else 0.0
    out=[]
    for k in K:
        k=[F(x) for x in k]
        out.append(SUM(F(m*k[0]),k[1],F(v*k[2]),F(v*k[3]),F(fr*k[4]),F(fr*k[5]),
                       F(F(fruitF*k[6])*fruitC),F(F(vegF*k[7])*vegC),F(F(fishF*k[8])*fishC),F(F(gameF*k[8])*gameC)))
    return out

# Mixed drinking water (Water.tmp option 1): first draw 12 µg/L at 40 %,
# flushed 2 µg/L, fountains 15 µg/L at 20 %.
def mixed_water(first,flushed,fountain,firstF,fountainF):
    first,flushed,fountain,firstF,fountainF=[F(x) for x in (first,flushed,fountain,firstF,fountainF)]
    s=F(F(1-firstF)-fountainF); s=s if s>=0 else 0.0
    conc=SUM(F(first*firstF),F(flushed*s),F(fountain*fountainF))
    return [F(conc*F(c)) for c in cons]

# Multiple source analysis with other dust sources (Soil.tmp dust option 2,
# Multi.tmp option 1): household dust from the outdoor soil of each year
# (300 down to 180 µg/g) and outdoor air 0.1 µg/m³, factors 0.7 and 100;
# occupational 1200 at 10 %, school 200 at 5 %, daycare 300 at 10 %, second
# home 250 at 5 %, paint 1500 at 2 %.
def multi_source(yearSoil, weight=45):
    ss=F(F(weight)*F(0.01)); ds=F(F(100-weight)*F(0.01))
    occ,occF,sch,schF,day,dayF,sec,secF,pnt,pntF=[F(x) for x in (1200,0.1,200,0.05,300,0.1,250,0.05,1500,0.02)]
    share=F(F(F(F(F(1-occF)-schF)-dayF)-secF)-pntF); share=share if share>=0 else 0.0
    soilI=[]; dustI=[]; otherI=[]
    for y in range(7):
        i=F(ing[y]); so=F(yearSoil[y])
        hh=F(F(F(0.1)*F(100))+F(so*F(0.7)))
        soilI.append(F(F(i*so)*ss))
        w=F(ds*i)
        dustI.append(F(F(share*w)*hh))
        otherI.append(SUM(F(F(schF*w)*sch),F(F(occF*w)*occ),F(F(dayF*w)*day),F(F(secF*w)*sec),F(F(pntF*w)*pnt)))
    return soilI,dustI,otherI

if sys.argv[1:2]==['table']:
    cases=[('code1',180,uptake(soil,dust,diet,water,air)),
           ('code4',2880,uptake(soil,dust,diet,water,air)),
           ('code11',1,uptake(soil,dust,diet,water,air)),
           ('altdiet',180,uptake(soil,dust,alternate_diet(0.5,0.8,1.2,2,0.2,0.3,0.25,0.1),water,air)),
           ('mixedwater',180,uptake(soil,dust,diet,mixed_water(12,2,15,0.4,0.2),air))]
    ms,md,mo=multi_source([300,280,260,240,220,200,180])
    cases.append(('multisource',180,uptake(ms,md,diet,water,air,altdust=mo)))
    for name,N,upt in cases:
        for m,x in enumerate(biokinetics(upt,N)):
            print(name,m,'%.9g'%x)
