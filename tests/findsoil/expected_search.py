# Expected figures of the soil concentration search for the shipped default
# inputs, from the model equations (float32 recalculation as in
# tests/inputs/independent_run.py, with the soil concentration free) and the
# statistics written out here; never from the program's own output.
#   python3 tests/findsoil/expected_search.py
import math, struct
from statistics import NormalDist

def F(x): return struct.unpack('f', struct.pack('f', x))[0]
def E(x): return F(math.exp(x))

hours=[1,2,3,4,4,4,4]; vent=[3.2159,4.9704,6.0857,6.9538,7.682,8.3179,8.8872]
air=[F(F(F(F(F(F(F(30)*F(0.01))*F(0.1))*F(24-h)) + F(h*F(0.1)))/24)*F(v)) for h,v in zip(hours,vent)]
diet=[F(d) for d in [2.26,1.96,2.13,2.04,1.95,2.05,2.22]]
ing=[0.085,0.135,0.135,0.135,0.1,0.09,0.085]
dust=[F(F(F(i)*150)*F(F(100-45)*F(0.01))) for i in ing]
cons=[0.2,0.5,0.52,0.53,0.55,0.58,0.59]
water=[F(F(c)*4) for c in cons]
lung=32
aS=F(0.3); aD=F(0.3); aDi=F(0.5); aW=F(0.5); f=F(0.2); S=100.0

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

def monthly_pbb(soil_conc):
    soil=[F(F(F(i)*F(soil_conc))*F(F(45)*F(0.01))) for i in ing]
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
    N=180; dt=F(1/6); k1=F(F(0.1)/dt); k2=F(F(9.95703125)/dt)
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

def range_mean(pbb, lo, hi):  # months lo+1 .. hi
    s=0.0
    for m in range(lo+1, hi+1): s=F(s+pbb[m])
    return F(s/(hi-lo))

def target(cutoff, gsd, pc):
    z = NormalDist().inv_cdf(1 - pc/100)
    return z, cutoff / gsd**z

def search(t, lo, hi):
    # highest whole concentration whose mean does not exceed t; the mean grows with soil
    a, b = 0, 1
    while range_mean(monthly_pbb(b), lo, hi) <= t: a, b = b, b*2
    while b - a > 1:
        m = (a+b)//2
        if range_mean(monthly_pbb(m), lo, hi) <= t: a = m
        else: b = m
    return a

if __name__ == '__main__':
    z, t = target(5, 1.6, 5)
    print('defaults: z %.6f T %.6f' % (z, t))
    print('baseline 12-72: %.6f' % range_mean(monthly_pbb(0), 12, 72))
    r = search(t, 12, 72)
    print('result 12-72:', r, 'means', range_mean(monthly_pbb(r), 12, 72), range_mean(monthly_pbb(r+1), 12, 72))
    z, t = target(10, 1.6, 5)
    r = search(t, 0, 84)
    print('cutoff 10, 0-84: T %.6f result' % t, r)
