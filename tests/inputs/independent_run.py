# Independent re-calculation of a whole run from the built-in inputs, written
# from the model equations; "python3 independent_run.py single" rounds every step
# to float32 as the model does. Prints the yearly means and their "%.1f" text.
# F rounds to float32 when SINGLE is set, else leaves doubles.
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
upt=[0.0]*85
for m in range(85):
    y=0 if m==0 else (m-1)//12
    bw=F(17.261/(math.exp((m-48.76)/-20.63)+1)+8.375/(math.exp((m-3.8)/-3.6)+1))
    s=F(F(F(dust[y]*aD)+F(soil[y]*aS))+F(diet[y]*aDi)); s=F(s+0); s=F(s+F(water[y]*aW))
    D=F(1+F(s/F(F(bw/F(12.3))*S)))
    def U(I,a): return F(F(F(I*F(F(1-f)*a))/D)+F(I*F(f*a)))
    tot=F(U(water[y],aW)+U(diet[y],aDi)); tot=F(tot+U(dust[y],aD)); tot=F(tot+U(soil[y],aS)); tot=F(tot+0); tot=F(tot+0)
    tot=F(tot+F(F(F(lung)*F(0.01))*air[y]))
    upt[m]=F(30*tot)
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
N=180; dt=F(1/6); k1=F(F(0.1)/dt); k2=F(F(9.95703125)/dt)
Z=[sizes(a) for a in range(85)]
B0=F(F(0.85)*1.0); pbb=[B0]+[0]*84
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
        num=F(Yr/F(k2+1)); 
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
yr=[sum(pbb[7:13])/6]+[sum(pbb[12*k+1:12*k+13])/12 for k in range(1,7)]
print(' '.join('%.4f'%x for x in yr))
print(' '.join('%.1f'%x for x in yr))
print('air', ' '.join('%.4f'%x for x in air))
