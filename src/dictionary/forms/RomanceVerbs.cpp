/*
 * Maps the irregular forms of French, Italian and Spanish back to their dictionary forms, as three
 * UTF-8 raw string literals, one per language. Each literal begins and ends with a newline, so its
 * first and last lines are empty and a reader of the table has to skip blank lines. A form may sit
 * under more than one dictionary form, such as "suis" under être and suivre, or "vis" under voir
 * and vivre, so one word can yield several candidates. Besides verbs, the tables hold articles,
 * pronouns, contractions, comparatives and irregular plurals; elided forms are written without an
 * apostrophe, as "l" under le and "qu" under que.
 */
#include "dictionary/forms/IrregularTables.h"

namespace dictionary::forms {

// Irregular verbs and words of French, Italian and Spanish, one dictionary
// form a line: the form, ":", then its forms separated by commas. "stem+SET"
// stands for the stem with each ending of a set (IrregularForms.cpp):
//   French  F future (ai as a ons ez ont), C imperfect and conditional
//           (ais ait ions iez aient), S subjunctive (e es ent ions iez),
//           P simple past (s t mes tes rent)
//   Italian F future (ò ai à emo ete anno), C conditional (ei esti ebbe emmo
//           este ebbero), I imperfect (vo vi va vamo vate vano),
//           S subjunctive (a iamo iate ano)
//   Spanish F future (é ás á emos éis án), C conditional (ía ías íamos íais
//           ían), P strong preterite (e iste o imos isteis ieron), S
//           subjunctive (a as amos áis an), T past subjunctive (iera ieras
//           iéramos ierais ieran iese)
const char* const kFrenchForms = R"(
être: suis,es,est,sommes,êtes,sont,été,ét+C,ser+F,ser+C,soi+S,soit,soient,soyons,soyez,sois,f+P,fus,fut,fûmes,furent,fusse,fût
avoir: ai,as,a,avons,avez,ont,eu,eue,eus,eues,av+C,aur+F,aur+C,aie,aies,ait,aient,ayons,ayez,eut,eûmes,eurent,eût
aller: vais,vas,va,allons,allez,vont,allé,allée,allés,allées,all+C,ir+F,ir+C,aill+S,alla,allai,allèrent
faire: fais,fait,faisons,faites,font,faite,faits,faites,fais+C,fer+F,fer+C,fass+S,fi+P,fis,fit,firent
dire: dis,dit,disons,dites,disent,dite,dits,dites,dis+C,dir+F,dir+C,dis+S,dit,dirent
pouvoir: peux,peut,pouvons,pouvez,peuvent,pu,pouv+C,pourr+F,pourr+C,puiss+S,put,purent
vouloir: veux,veut,voulons,voulez,veulent,voulu,voul+C,voudr+F,voudr+C,veuill+S,veuille,voulut
savoir: sais,sait,savons,savez,savent,su,sav+C,saur+F,saur+C,sach+S,sache,sut,surent
devoir: dois,doit,devons,devez,doivent,dû,due,dus,dev+C,devr+F,devr+C,doiv+S,dut,durent
venir: viens,vient,venons,venez,viennent,venu,venue,venus,venues,ven+C,viendr+F,viendr+C,vienn+S,vin+P,vins,vint,vinrent
tenir: tiens,tient,tenons,tenez,tiennent,tenu,tenue,tenus,ten+C,tiendr+F,tiendr+C,tienn+S,tint,tinrent
voir: vois,voit,voyons,voyez,voient,vu,vue,vus,vues,voy+C,verr+F,verr+C,voi+S,vi+P,vis,vit,virent
prendre: prends,prend,prenons,prenez,prennent,pris,prise,prises,pren+C,prendr+F,prendr+C,prenn+S,pri+P,prit,prirent
mettre: mets,met,mettons,mettez,mettent,mis,mise,mises,mett+C,mettr+F,mettr+C,mett+S,mi+P,mit,mirent
falloir: faut,fallu,fallait,faudra,faudrait,faille
valoir: vaux,vaut,valons,valez,valent,valu,val+C,vaudr+F,vaudr+C,vaill+S
croire: crois,croit,croyons,croyez,croient,cru,crue,croy+C,croir+F,croir+C,croi+S,crut
boire: bois,boit,buvons,buvez,boivent,bu,bue,buv+C,boir+F,boir+C,boiv+S,but
vivre: vis,vit,vivons,vivez,vivent,vécu,vécue,viv+C,vivr+F,vivr+C,viv+S,vécut
écrire: écris,écrit,écrivons,écrivez,écrivent,écrite,écrits,écriv+C,écrir+F,écrir+C,écriv+S,écrivit
lire: lis,lit,lisons,lisez,lisent,lu,lue,lus,lis+C,lir+F,lir+C,lis+S,lut
connaître: connais,connaît,connaissons,connaissez,connaissent,connu,connue,connus,connaiss+C,connaîtr+F,connaîtr+C,connaiss+S,connut
naître: nais,naît,naissons,naissent,né,née,nés,nées,naquit,naquirent,naiss+C
mourir: meurs,meurt,mourons,mourez,meurent,mort,morte,morts,mour+C,mourr+F,mourr+C,meure,mourut
ouvrir: ouvre,ouvres,ouvrons,ouvrez,ouvrent,ouvert,ouverte,ouverts,ouvr+C,ouvrir+F,ouvrir+C,ouvrit
offrir: offre,offres,offrons,offrez,offrent,offert,offerte,offr+C,offrir+F,offrit
partir: pars,part,partons,partez,partent,parti,partie,partis,part+C,partir+F,partir+C,part+S,partit
sortir: sors,sort,sortons,sortez,sortent,sorti,sortie,sortis,sort+C,sortir+F,sortir+C,sorte,sortit
dormir: dors,dort,dormons,dormez,dorment,dormi,dorm+C,dormir+F,dormir+C,dorme
courir: cours,court,courons,courez,courent,couru,cour+C,courr+F,courr+C,coure,courut
recevoir: reçois,reçoit,recevons,recevez,reçoivent,reçu,reçue,reçus,recev+C,recevr+F,recevr+C,reçoiv+S,reçut
plaire: plais,plaît,plaisons,plaisent,plu,plais+C,plair+F,plaise,plut
suivre: suis,suit,suivons,suivez,suivent,suivi,suivie,suiv+C,suivr+F,suivr+C,suiv+S,suivit
rire: ris,rit,rions,riez,rient,ri,ri+C,rir+F,rir+C,rie
craindre: crains,craint,craignons,craignez,craignent,crainte,craign+C,craindr+F,craign+S
peindre: peins,peint,peignons,peignez,peignent,peinte,peign+C,peindr+F,peign+S
joindre: joins,joint,joignons,joignez,joignent,jointe,joign+C,joindr+F,joign+S
conduire: conduis,conduit,conduisons,conduisez,conduisent,conduite,conduis+C,conduir+F,conduis+S,conduisit
produire: produis,produit,produisons,produisez,produisent,produite,produis+C,produir+F,produis+S,produisit
asseoir: assieds,assied,asseyons,asseyez,asseyent,assis,assise,assey+C,assiér+F
acquérir: acquiers,acquiert,acquérons,acquièrent,acquis,acquise
vaincre: vaincs,vainc,vainquons,vainquent,vaincu,vainqu+C
il: ils,lui,leur
je: j,me,m,moi
tu: te,t,toi
ce: cet,cette,ces,c
le: la,les,l
de: du,des,d
ne: n
que: qu
se: s
beau: bel,belle,beaux,belles
nouveau: nouvel,nouvelle,nouveaux,nouvelles
vieux: vieil,vieille,vieilles
bon: bonne,bons,bonnes,meilleur,meilleure,meilleurs,meilleures
bien: mieux
mauvais: pire,pires
oeil: yeux
ciel: cieux
travail: travaux
)";

// Italian entries use the same layout. "avr+F" with the future set stands for avrò, avrai, avrà,
// avremo, avrete and avranno, and "abbi+S" with the subjunctive set stands for abbia, abbiamo,
// abbiate and abbiano. Contractions of a preposition with an article lead back to the preposition,
// as "nella" to in and "sul" to su. Comparatives and superlatives lead back to the plain
// adjective, as "migliore" to buono and "pessimo" to cattivo. Some forms sit under two entries,
// such as "dei" under di and dio, and "stato" and "state" under both essere and stare. Many verbs
// list only their participles and past forms.
const char* const kItalianForms = R"(
essere: sono,sei,è,siamo,siete,stato,stata,stati,state,e+I,ero,eri,era,eravamo,eravate,erano,sar+F,sar+C,sia,siate,siano,fui,fosti,fu,fummo,foste,furono,fossi,fosse,fossimo,fossero,sii
avere: ho,hai,ha,abbiamo,avete,hanno,avuto,avuta,avuti,ave+I,avr+F,avr+C,abbi+S,abbia,ebbi,avesti,ebbe,avemmo,aveste,ebbero,avessi,avesse,avessero
andare: vado,vai,va,andiamo,andate,vanno,andato,andata,andati,anda+I,andr+F,andr+C,vada,vadano,andai,andò,andarono,andassi,andasse,vai
fare: faccio,fai,fa,facciamo,fate,fanno,fatto,fatta,fatti,fatte,face+I,far+F,far+C,facci+S,faccia,feci,facesti,fece,facemmo,faceste,fecero,facessi,facesse
dire: dico,dici,dice,diciamo,dite,dicono,detto,detta,detti,dice+I,dir+F,dir+C,dic+S,dica,dissi,dicesti,disse,dicemmo,diceste,dissero,dicessi,dicesse
dare: do,dai,dà,diamo,date,danno,dato,data,dati,da+I,dar+F,dar+C,dia,diano,diedi,desti,diede,dette,demmo,deste,diedero,dessi,desse
stare: sto,stai,sta,stiamo,state,stanno,stato,sta+I,star+F,star+C,stia,stiano,stetti,stesti,stette,stemmo,steste,stettero,stessi,stesse
potere: posso,puoi,può,possiamo,potete,possono,potuto,pote+I,potr+F,potr+C,possa,possano,potei,poté,potessi,potesse
volere: voglio,vuoi,vuole,vogliamo,volete,vogliono,voluto,vole+I,vorr+F,vorr+C,voglia,vogliano,volli,volle,vollero,volessi,volesse
dovere: devo,debbo,devi,deve,dobbiamo,dovete,devono,debbono,dovuto,dove+I,dovr+F,dovr+C,debba,debbano,dovette,dovessi,dovesse
sapere: so,sai,sa,sappiamo,sapete,sanno,saputo,sape+I,sapr+F,sapr+C,sappia,sappiano,seppi,seppe,seppero,sapessi,sapesse
venire: vengo,vieni,viene,veniamo,venite,vengono,venuto,venuta,venuti,veni+I,verr+F,verr+C,venga,vengano,venni,venne,vennero,venissi,venisse
tenere: tengo,tieni,tiene,teniamo,tenete,tengono,tenuto,tene+I,terr+F,terr+C,tenga,tengano,tenni,tenne,tennero
uscire: esco,esci,esce,usciamo,uscite,escono,uscito,uscita,usci+I,uscir+F,uscir+C,esca,escano,uscii,uscì
vedere: vedo,vedi,vede,vediamo,vedete,vedono,visto,vista,visti,veduto,vede+I,vedr+F,vedr+C,veda,vedano,vidi,vide,videro
prendere: prendo,prendi,prende,prendiamo,prendete,prendono,preso,presa,presi,prese,prende+I,prender+F,prender+C,prenda,presero
mettere: metto,metti,mette,mettiamo,mettete,mettono,messo,messa,messi,misi,mise,misero,mette+I,metter+F,metta
bere: bevo,bevi,beve,beviamo,bevete,bevono,bevuto,beve+I,berr+F,berr+C,beva,bevvi,bevve
rimanere: rimango,rimani,rimane,rimaniamo,rimanete,rimangono,rimasto,rimasta,rimasti,rimase,rimasero,rimarr+F,rimarr+C,rimanga
scegliere: scelgo,scegli,sceglie,scegliamo,scelgono,scelto,scelta,scelse,scelsero,scelga
morire: muoio,muori,muore,moriamo,morite,muoiono,morto,morta,morti,morì,muoia
nascere: nasco,nasci,nasce,nato,nata,nati,nacqui,nacque,nacquero
chiedere: chiesto,chiesta,chiesi,chiese,chiesero
rispondere: risposto,risposta,risposi,rispose,risposero
chiudere: chiuso,chiusa,chiusi,chiuse,chiusero
scrivere: scritto,scritta,scritti,scrissi,scrisse,scrissero
leggere: letto,letta,letti,lessi,lesse,lessero
vivere: vissuto,vissi,visse,vissero,vivr+F,vivr+C
correre: corso,corsi,corse,corsero
perdere: perso,persa,persi,perse,persero,perduto
decidere: deciso,decisa,decisi,decise,decisero
prendere: presi,prese
ridere: riso,risi,rise,risero
rompere: rotto,rotta,ruppi,ruppe,ruppero
vincere: vinto,vinta,vinsi,vinse,vinsero
aprire: aperto,aperta,aperti,aprì
offrire: offerto,offerta,offrì
piacere: piaccio,piace,piacciono,piaciuto,piaciuta,piacque,piacquero,piaccia
conoscere: conosciuto,conosciuta,conobbi,conobbe,conobbero
tradurre: traduco,traduce,traducono,tradotto,tradusse,tradurr+F
condurre: conduco,conduce,conducono,condotto,condusse,condurr+F
porre: pongo,poni,pone,poniamo,ponete,pongono,posto,posta,posi,pose,posero,porr+F,ponga
il: lo,la,i,gli,le,l
un: uno,una,un
di: del,dello,della,dei,degli,delle,dell
a: al,allo,alla,ai,agli,alle,all,ad
da: dal,dallo,dalla,dai,dagli,dalle,dall
in: nel,nello,nella,nei,negli,nelle,nell
su: sul,sullo,sulla,sui,sugli,sulle,sull
con: col,coi
questo: questa,questi,queste,quest
quello: quella,quelli,quelle,quel,quei,quegli,quell
bello: bella,belli,belle,bel,bei,begli,bell
buono: buona,buoni,buone,buon,migliore,migliori,ottimo
cattivo: peggiore,peggiori,pessimo
bene: meglio
male: peggio
grande: maggiore,maggiori,massimo,gran
piccolo: minore,minori,minimo
uomo: uomini
dio: dei,dèi
uovo: uova
mano: mani
)";

// Spanish entries use the same layout. "tuv+P" stands for tuve, tuviste, tuvo, tuvimos, tuvisteis
// and tuvieron, and "tuv+T" stands for tuviera, tuvieras, tuviéramos, tuvierais, tuvieran and
// tuviese. For ser and ir the future and conditional stem is the dictionary form itself, as in
// "ser+F" and "ir+F". Several short forms lead to two verbs: "fui" and "fue" to ser and ir, "ve"
// to ir and ver, "di" to decir and dar, and "sé" to ser and saber.
const char* const kSpanishForms = R"(
ser: soy,eres,es,somos,sois,son,sido,era,eras,éramos,erais,eran,ser+F,ser+C,sea,seas,seamos,seáis,sean,fui,fuiste,fue,fuimos,fuisteis,fueron,fuera,fueras,fuéramos,fueran,fuese,sé
estar: estoy,estás,está,estamos,estáis,están,estado,estaba,estabas,estábamos,estaban,estar+F,estar+C,esté,estés,estemos,estén,estuv+P,estuv+T
haber: he,has,ha,hay,hemos,habéis,han,habido,había,habías,habíamos,habían,habr+F,habr+C,hay+S,haya,hub+P,hub+T
tener: tengo,tienes,tiene,tenemos,tenéis,tienen,tenido,tenía,tenías,teníamos,tenían,tendr+F,tendr+C,teng+S,tuv+P,tuv+T,ten
ir: voy,vas,va,vamos,vais,van,ido,iba,ibas,íbamos,ibais,iban,ir+F,ir+C,vay+S,fui,fuiste,fue,fuimos,fueron,fuera,fueran,ve,yendo
hacer: hago,haces,hace,hacemos,hacéis,hacen,hecho,hecha,hechos,hacía,hacían,har+F,har+C,hag+S,hice,hiciste,hizo,hicimos,hicisteis,hicieron,hic+T,haz
decir: digo,dices,dice,decimos,decís,dicen,dicho,dicha,decía,decían,dir+F,dir+C,dig+S,dije,dijiste,dijo,dijimos,dijisteis,dijeron,dijera,dijeran,dijese,di,diciendo
poder: puedo,puedes,puede,podemos,podéis,pueden,podido,podía,podían,podr+F,podr+C,pued+S,pud+P,pud+T,pudiendo
querer: quiero,quieres,quiere,queremos,queréis,quieren,querido,quería,querían,querr+F,querr+C,quier+S,quis+P,quis+T
saber: sé,sabes,sabe,sabemos,sabéis,saben,sabido,sabía,sabían,sabr+F,sabr+C,sep+S,sup+P,sup+T
venir: vengo,vienes,viene,venimos,venís,vienen,venido,venía,venían,vendr+F,vendr+C,veng+S,vine,viniste,vino,vinimos,vinisteis,vinieron,vin+T,ven,viniendo
poner: pongo,pones,pone,ponemos,ponéis,ponen,puesto,puesta,ponía,pondr+F,pondr+C,pong+S,pus+P,pus+T,pon
salir: salgo,sales,sale,salimos,salen,salido,salía,saldr+F,saldr+C,salg+S,sal
valer: valgo,vale,valen,valdr+F,valdr+C,valg+S
dar: doy,das,da,damos,dais,dan,dado,daba,daban,dar+F,dar+C,dé,des,demos,den,di,diste,dio,dimos,disteis,dieron,diera,dieran,diese
ver: veo,ves,ve,vemos,veis,ven,visto,vista,veía,veías,veíamos,veían,ver+F,ver+C,ve+S,vi,viste,vio,vimos,visteis,vieron,viera,vieran
oír: oigo,oyes,oye,oímos,oís,oyen,oído,oía,oiga,oigas,oigan,oí,oíste,oyó,oyeron,oyendo
traer: traigo,traes,trae,traemos,traen,traído,traía,traig+S,traje,trajiste,trajo,trajimos,trajeron,trajera
caer: caigo,caes,cae,caemos,caen,caído,caía,caig+S,cayó,cayeron,cayendo
conducir: conduzco,conduzc+S,conduje,condujo,condujeron
traducir: traduzco,traduzc+S,traduje,tradujo,tradujeron
andar: anduv+P,anduv+T
caber: quepo,cabr+F,cabr+C,quep+S,cup+P
dormir: duermo,duermes,duerme,duermen,durm+P,duerm+S,durmió,durmieron,durmiendo
morir: muero,mueres,muere,mueren,muerto,muerta,murió,murieron,muera,mueran,muriendo
pedir: pido,pides,pide,piden,pidió,pidieron,pid+S,pidiendo
sentir: siento,sientes,siente,sienten,sintió,sintieron,sient+S,sintiendo
seguir: sigo,sigues,sigue,siguen,siguió,siguieron,sig+S,siguiendo
volver: vuelvo,vuelves,vuelve,vuelven,vuelto,vuelta,vuelv+S
escribir: escrito,escrita,escritos
abrir: abierto,abierta,abiertos
romper: roto,rota,rotos
cubrir: cubierto,cubierta
resolver: resuelto,resuelve,resuelven
pensar: pienso,piensas,piensa,piensan,piens+S
empezar: empiezo,empiezas,empieza,empiezan,empiec+S,empecé
encontrar: encuentro,encuentras,encuentra,encuentran,encuentr+S
contar: cuento,cuentas,cuenta,cuentan,cuent+S
jugar: juego,juegas,juega,juegan,juegu+S,jugué
el: la,los,las,lo
un: una,unos,unas,uno
de: del
a: al
este: esta,estos,estas,esto
ese: esa,esos,esas,eso
aquel: aquella,aquellos,aquellas,aquello
bueno: buena,buenos,buenas,buen,mejor,mejores
malo: mala,malos,malas,mal,peor,peores
grande: gran,mayor,mayores
pequeño: menor,menores
)";

} // namespace dictionary::forms
