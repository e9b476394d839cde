// Device colour tables: the constants of the colour-space conversions.
//
// The named tables (ADX density matrices, the Bradford cone response and the
// primaries-and-white tables) live in constant memory and are read by the
// colour-space, film-lab, camera-negative and print kernels. The per-gamut
// matrices and the per-encoding settings are data tables next to them.
//
// Each translation unit gets its own copy (static __constant__), so no
// relocatable device code is needed. In the cpu flavour __constant__ is empty
// and these are plain static arrays.
//
// Conventions:
//  * CDD_TO_CID, EXP_TO_ACES and CONE_RESP_MAT_BRADFORD are stored for a row
//    vector: out_j = sum_i in_i * M[i][j].
//  * GAMUT_MATRICES are stored for a column vector: row i gives output i.
//  * Primaries tables: (x, y) of red, green, blue and white, 8-byte aligned.
#pragma once

#include <cuda_runtime.h>

// clang-format off
[[maybe_unused]] static __constant__ float CDD_TO_CID[9] = {
    0.755729973f, 0.059009999f, 0.161339998f,
    0.221970007f, 0.969280005f, 0.0740600005f,
    0.0222999994f, -0.0282899998f, 0.764599979f};

[[maybe_unused]] static __constant__ float EXP_TO_ACES[9] = {
    0.722859979f, 0.119230002f, 0.0142700002f,
    0.126300007f, 0.764180005f, 0.08213f,
    0.150839999f, 0.116590001f, 0.903590024f};

[[maybe_unused]] static __constant__ float CONE_RESP_MAT_BRADFORD[9] = {
    0.895099998f, -0.750199974f, 0.0388999991f,
    0.266400009f, 1.71350002f, -0.0684999973f,
    -0.161400005f, 0.0366999991f, 1.02960002f};

[[maybe_unused]] alignas(8) static __constant__ float P3D65_PRI[8] = {
    0.680000007f, 0.319999993f, 0.264999986f, 0.689999998f, 0.150000006f, 0.0599999987f, 0.312709987f, 0.329019994f};
[[maybe_unused]] alignas(8) static __constant__ float P3DCI_PRI[8] = {
    0.680000007f, 0.319999993f, 0.264999986f, 0.689999998f, 0.150000006f, 0.0599999987f, 0.31400001f, 0.351000011f};
[[maybe_unused]] alignas(8) static __constant__ float P3D60_PRI[8] = {
    0.680000007f, 0.319999993f, 0.264999986f, 0.689999998f, 0.150000006f, 0.0599999987f, 0.321680009f, 0.337669998f};
[[maybe_unused]] alignas(8) static __constant__ float AWG4_PRI[8] = {
    0.734700024f, 0.265300006f, 0.142399997f, 0.857599974f, 0.0991000012f, -0.0307999998f, 0.312700003f, 0.328999996f};
[[maybe_unused]] alignas(8) static __constant__ float D55_PRI[8] = {
    0.639999986f, 0.330000013f, 0.300000012f, 0.600000024f, 0.150000006f, 0.0599999987f, 0.332419991f, 0.347429991f};
// clang-format on

// The gamuts of the 49 input encodings. XyzE is DCDM's: the code values are
// X, Y, Z themselves (equal-energy white).
enum ColourGamut : unsigned char {
  kGamutRec709,
  kGamutAp0,
  kGamutAp1,
  kGamutRec2020,
  kGamutAwg3,
  kGamutRwg,
  kGamutEgamut,
  kGamutSgamut3,
  kGamutSgamut3Cine,
  kGamutVeniceSgamut3,
  kGamutVeniceSgamut3Cine,
  kGamutVgamut,
  kGamutCinemaDaylight,
  kGamutCinemaTungsten,
  kGamutDgamut,
  kGamutP3d60,
  kGamutP3d65,
  kGamutP3dci,
  kGamutRedcolor2,
  kGamutRedcolor3,
  kGamutRedcolor4,
  kGamutDragoncolor,
  kGamutDragoncolor2,
  kGamutProtuneNative,
  kGamutDwg,
  kGamutAwg4,
  kGamutBmdwg,
  kGamutXyzE,
  kGamutCount
};

// Per gamut, four 3x3 matrices (column-vector rows):
//   [0] RGB -> XYZ relative to the gamut's own white (the Lab route);
//   [1] XYZ -> RGB, its inverse (published inverses for AP0, S-Gamut3.Cine
//       and ARRI Wide Gamut 4; the exact inverse elsewhere, D-Gamut included:
//       its rounded published inverse would move saturated codes by 0.03);
//   [2] RGB -> XYZ relative to D65 (the film route): for the ACES-white gamuts
//       the D65 Bradford adaptation is folded in, for XyzE it is the
//       equal-energy -> D65 adaptation; P3-D60 and P3-DCI are adapted at run
//       time from their primaries tables and store [0] here;
//   [3] XYZ (D65) -> RGB, the film route's way back.
// Derived entries come from colour_tables.py.
enum ColourMatrixKind { kLabForward = 0, kLabInverse = 1, kFilmForward = 2, kFilmInverse = 3 };

// clang-format off
[[maybe_unused]] static __constant__ float GAMUT_MATRICES[kGamutCount][4][9] = {
    {{0.412390798f, 0.357584327f, 0.180480793f, 0.212639004f, 0.715168655f, 0.0721923187f, 0.0193308182f, 0.119194783f, 0.950532138f},  // REC709
     {3.24096994f, -1.53738317f, -0.498610778f, -0.96924366f, 1.87596756f, 0.0415550563f, 0.0556300886f, -0.203976977f, 1.05697153f},
     {0.412390798f, 0.357584327f, 0.180480793f, 0.212639004f, 0.715168655f, 0.0721923187f, 0.0193308182f, 0.119194783f, 0.950532138f},
     {3.24096994f, -1.53738317f, -0.498610778f, -0.96924366f, 1.87596756f, 0.0415550563f, 0.0556300886f, -0.203976977f, 1.05697153f}},
    {{0.952552378f, 0.0f, 9.36786018e-05f, 0.343966454f, 0.728166103f, -0.0721325427f, 0.0f, 0.0f, 1.00882518f},  // AP0
     {1.04981101f, 0.0f, -9.74845025e-05f, -0.495903015f, 1.37331307f, 0.0982400328f, 0.0f, 0.0f, 0.991252005f},
     {0.938279794f, -0.00445147594f, 0.0166275374f, 0.337368395f, 0.729520491f, -0.0668903626f, 0.00117394787f, -0.003710698f, 1.09159388f},
     {1.06349551f, 0.00640896376f, -0.0158068068f, -0.492074132f, 1.36822544f, 0.0913371524f, -0.00281645665f, 0.00464416986f, 0.916419084f}},
    {{0.662454188f, 0.134004205f, 0.156187683f, 0.272228718f, 0.674081743f, 0.0536895171f, -0.00557464967f, 0.0040607336f, 1.01033914f},  // AP1
     {1.64102337f, -0.324803299f, -0.236424677f, -0.663662878f, 1.61533165f, 0.0167563449f, 0.0117218942f, -0.0082844421f, 0.98839482f},
     {0.652237521f, 0.128236104f, 0.169982251f, 0.267671785f, 0.674338966f, 0.0579877371f, -0.00538181415f, 0.00136906473f, 1.09306993f},
     {1.66058535f, -0.315295962f, -0.241509468f, -0.6599261f, 1.60839388f, 0.0172986208f, 0.00900257436f, -0.00356688947f, 0.913643797f}},
    {{0.636958063f, 0.144616902f, 0.168880969f, 0.2627002f, 0.677998066f, 0.0593017153f, 0.0f, 0.0280726925f, 1.06098509f},  // REC2020
     {1.71665114f, -0.355670773f, -0.253366257f, -0.666684307f, 1.61648124f, 0.015768536f, 0.0176398554f, -0.0427706112f, 0.942103093f},
     {0.636958063f, 0.144616902f, 0.168880969f, 0.2627002f, 0.677998066f, 0.0593017153f, 0.0f, 0.0280726925f, 1.06098509f},
     {1.71665114f, -0.355670773f, -0.253366257f, -0.666684307f, 1.61648124f, 0.015768536f, 0.0176398554f, -0.0427706112f, 0.942103093f}},
    {{0.638007998f, 0.214704007f, 0.0977440029f, 0.291954011f, 0.823840976f, -0.115795001f, 0.00279799988f, -0.0670339987f, 1.15329397f},  // AWG3
     {1.78906457f, -0.482533855f, -0.200075043f, -0.639848796f, 1.39640016f, 0.194432249f, -0.0415309774f, 0.0823349629f, 0.878868188f},
     {0.638007998f, 0.214704007f, 0.0977440029f, 0.291954011f, 0.823840976f, -0.115795001f, 0.00279799988f, -0.0670339987f, 1.15329397f},
     {1.78906457f, -0.482533855f, -0.200075043f, -0.639848796f, 1.39640016f, 0.194432249f, -0.0415309774f, 0.0823349629f, 0.878868188f}},
    {{0.735274971f, 0.0686089993f, 0.146570995f, 0.28669399f, 0.842979014f, -0.129673004f, -0.0796810016f, -0.347342998f, 1.51608205f},  // RWG
     {1.41280667f, -0.177522364f, -0.151770372f, -0.486203178f, 1.29069619f, 0.157400277f, -0.0371387679f, 0.286375742f, 0.687679581f},
     {0.735274971f, 0.0686089993f, 0.146570995f, 0.28669399f, 0.842979014f, -0.129673004f, -0.0796810016f, -0.347342998f, 1.51608205f},
     {1.41280667f, -0.177522364f, -0.151770372f, -0.486203178f, 1.29069619f, 0.157400277f, -0.0371387679f, 0.286375742f, 0.687679581f}},
    {{0.705396831f, 0.16404134f, 0.081017755f, 0.280130714f, 0.820206702f, -0.100337379f, -0.103781514f, -0.0729072616f, 1.26574659f},  // EGAMUT
     {1.52505281f, -0.315913518f, -0.122658272f, -0.509152515f, 1.33332731f, 0.138284363f, 0.0957153468f, 0.0508974389f, 0.787955726f},
     {0.705396831f, 0.16404134f, 0.081017755f, 0.280130714f, 0.820206702f, -0.100337379f, -0.103781514f, -0.0729072616f, 1.26574659f},
     {1.52505281f, -0.315913518f, -0.122658272f, -0.509152515f, 1.33332731f, 0.138284363f, 0.0957153468f, 0.0508974389f, 0.787955726f}},
    {{0.706482713f, 0.128801048f, 0.115172163f, 0.270979673f, 0.786606431f, -0.0575860813f, -0.00967784505f, 0.00460003735f, 1.09413552f},  // SGAMUT3
     {1.5073999f, -0.245822127f, -0.171611684f, -0.518151717f, 1.3553912f, 0.125878668f, 0.0155116981f, -0.00787277121f, 0.911916398f},
     {0.706482713f, 0.128801048f, 0.115172163f, 0.270979673f, 0.786606431f, -0.0575860813f, -0.00967784505f, 0.00460003735f, 1.09413552f},
     {1.5073999f, -0.245822127f, -0.171611684f, -0.518151717f, 1.3553912f, 0.125878668f, 0.0155116981f, -0.00787277121f, 0.911916398f}},
    {{0.59907347f, 0.248922691f, 0.102432378f, 0.215072066f, 0.885058463f, -0.100130528f, -0.032065291f, -0.0276580807f, 1.1486237f},  // SGAMUT3_CINE
     {1.84677899f, -0.525986135f, -0.210545212f, -0.444153249f, 1.25944293f, 0.149399966f, 0.0408554226f, 0.0156408902f, 0.868207249f},
     {0.59907347f, 0.248922691f, 0.102432378f, 0.215072066f, 0.885058463f, -0.100130528f, -0.032065291f, -0.0276580807f, 1.1486237f},
     {1.84677899f, -0.525986135f, -0.210545212f, -0.444153249f, 1.25944293f, 0.149399966f, 0.0408554226f, 0.0156408902f, 0.868207249f}},
    {{0.755686402f, 0.0848532543f, 0.112106442f, 0.285585165f, 0.781705081f, -0.0672902316f, -0.0190312322f, 0.0128821032f, 1.01497436f},  // VENICE_SGAMUT3
     {1.37461563f, -0.146550873f, -0.161545667f, -0.499432481f, 1.33110433f, 0.143412408f, 0.0321134911f, -0.0196423356f, 0.980397311f},
     {0.74398227f, 0.0791959057f, 0.127277721f, 0.280272939f, 0.782582968f, -0.0628573829f, -0.0197191315f, 0.0102115008f, 1.09856482f},
     {1.39186449f, -0.138646341f, -0.169191916f, -0.496102887f, 1.32628425f, 0.13336455f, 0.0295952622f, -0.0148169119f, 0.906001919f}},
    {{0.642261624f, 0.210104451f, 0.100279987f, 0.227896079f, 0.882484972f, -0.110381044f, -0.0385462679f, -0.0180966873f, 1.06546819f},  // VENICE_SGAMUT3_CINE
     {1.68908761f, -0.406265719f, -0.201062519f, -0.429465104f, 1.23887281f, 0.168766023f, 0.0538130829f, 0.00634412801f, 0.934146984f},
     {0.632047949f, 0.201736583f, 0.11667133f, 0.223234378f, 0.882433488f, -0.105669349f, -0.0408826799f, -0.0234263631f, 1.15336623f},
     {1.70854853f, -0.396149761f, -0.209126564f, -0.426005546f, 1.23476795f, 0.156220769f, 0.0519091683f, 0.0110376549f, 0.862787554f}},
    {{0.679643989f, 0.152210996f, 0.118600003f, 0.26068601f, 0.774893999f, -0.0355800018f, -0.00930999964f, -0.00461200019f, 1.10298002f},  // VGAMUT
     {1.58901295f, -0.313203941f, -0.180964962f, -0.534054573f, 1.39601225f, 0.102457878f, 0.0111793958f, 0.00319360289f, 0.905535671f},
     {0.679643989f, 0.152210996f, 0.118600003f, 0.26068601f, 0.774893999f, -0.0355800018f, -0.00930999964f, -0.00461200019f, 1.10298002f},
     {1.58901295f, -0.313203941f, -0.180964962f, -0.534054573f, 1.39601225f, 0.102457878f, 0.0111793958f, 0.00319360289f, 0.905535671f}},
    {{0.72685802f, 0.141929999f, 0.0838580728f, 0.26581043f, 0.873061836f, -0.138872251f, -0.00949081965f, -0.220310584f, 1.2386266f},  // CINEMA_DAYLIGHT
     {1.47372187f, -0.272462696f, -0.130322555f, -0.45990143f, 1.26377027f, 0.172827768f, -0.070509001f, 0.222695099f, 0.83708756f},
     {0.71579529f, 0.131264756f, 0.103395845f, 0.260731322f, 0.872433035f, -0.133165833f, -0.00938726429f, -0.242318539f, 1.34076295f},
     {1.49120455f, -0.263575735f, -0.141176065f, -0.456658482f, 1.25945293f, 0.160306255f, -0.0720921509f, 0.225777822f, 0.773828006f}},
    {{0.77863282f, 0.0864215195f, 0.0875917301f, 0.254665345f, 0.828803837f, -0.0834691972f, 0.0104820626f, -0.301912218f, 1.3002553f},  // CINEMA_TUNGSTEN
     {1.34363718f, -0.177220737f, -0.101890742f, -0.423860028f, 1.29135392f, 0.111451119f, -0.109249784f, 0.301274038f, 0.795779475f},
     {0.76729538f, 0.0754341993f, 0.107726288f, 0.24927856f, 0.828079551f, -0.0773596166f, 0.0124328792f, -0.330530411f, 1.40715462f},
     {1.36007663f, -0.169169561f, -0.113422432f, -0.419760546f, 1.28691844f, 0.102884758f, -0.110615629f, 0.303782497f, 0.735822981f}},
    {{0.648199975f, 0.194000006f, 0.108199999f, 0.282999992f, 0.813199997f, -0.0961999968f, -0.0183000006f, -0.0832000002f, 1.19029999f},  // DGAMUT
     {1.72561735f, -0.431284648f, -0.191717532f, -0.602370849f, 1.39051378f, 0.167137653f, -0.0155746084f, 0.0905639236f, 0.848859473f},
     {0.648199975f, 0.194000006f, 0.108199999f, 0.282999992f, 0.813199997f, -0.0961999968f, -0.0183000006f, -0.0832000002f, 1.19029999f},
     {1.72561735f, -0.431284648f, -0.191717532f, -0.602370849f, 1.39051378f, 0.167137653f, -0.0155746084f, 0.0905639236f, 0.848859473f}},
    {{0.504739642f, 0.264744014f, 0.18285501f, 0.237524539f, 0.689333439f, 0.0731419995f, 0.0f, 0.0449565314f, 0.963036358f},  // P3D60
     {2.4037406f, -0.897857425f, -0.388214756f, -0.832383069f, 1.76881401f, 0.0237071226f, 0.0388573653f, -0.0825719008f, 1.0372757f},
     {0.504739642f, 0.264744014f, 0.18285501f, 0.237524539f, 0.689333439f, 0.0731419995f, 0.0f, 0.0449565314f, 0.963036358f},
     {2.4037406f, -0.897857425f, -0.388214756f, -0.832383069f, 1.76881401f, 0.0237071226f, 0.0388573653f, -0.0825719008f, 1.0372757f}},
    {{0.486570954f, 0.265667707f, 0.198217288f, 0.228974566f, 0.691738546f, 0.0792869106f, 0.0f, 0.045113381f, 1.04394436f},  // P3D65
     {2.49349689f, -0.931383628f, -0.402710793f, -0.829488941f, 1.762664f, 0.023624693f, 0.0358458286f, -0.076172386f, 0.956884532f},
     {0.486570954f, 0.265667707f, 0.198217288f, 0.228974566f, 0.691738546f, 0.0792869106f, 0.0f, 0.045113381f, 1.04394436f},
     {2.49349689f, -0.931383628f, -0.402710793f, -0.829488941f, 1.762664f, 0.023624693f, 0.0358458286f, -0.076172386f, 0.956884532f}},
    {{0.445169806f, 0.277134418f, 0.172282666f, 0.209491685f, 0.721595228f, 0.0689130649f, 0.0f, 0.0470605604f, 0.907355368f},  // P3DCI
     {2.72539416f, -1.01800312f, -0.440163216f, -0.79516812f, 1.68973216f, 0.0226472033f, 0.0412418978f, -0.0876390279f, 1.10092941f},
     {0.445169806f, 0.277134418f, 0.172282666f, 0.209491685f, 0.721595228f, 0.0689130649f, 0.0f, 0.0470605604f, 0.907355368f},
     {2.72539416f, -1.01800312f, -0.440163216f, -0.79516812f, 1.68973216f, 0.0226472033f, 0.0412418978f, -0.0876390279f, 1.10092941f}},
    {{0.458160907f, 0.383204818f, 0.111280352f, 0.169442102f, 0.864828229f, -0.0342703015f, -0.106184967f, 0.0255435295f, 1.08946657f},  // REDCOLOR2
     {2.5254046f, -1.1103547f, -0.292877369f, -0.484587843f, 1.36828635f, 0.092537664f, 0.257500409f, -0.140301542f, 0.887165439f},
     {0.44957759f, 0.373429562f, 0.127448722f, 0.165710025f, 0.863661228f, -0.0293727138f, -0.114313891f, 0.0244002269f, 1.17897074f},
     {2.55060748f, -1.09427081f, -0.302987475f, -0.480633963f, 1.36325031f, 0.0859211701f, 0.257256124f, -0.134315437f, 0.817041333f}},
    {{0.487830102f, 0.343273669f, 0.121542297f, 0.228903815f, 0.780859828f, -0.00976364035f, -0.02100759f, 0.0178269893f, 1.01200581f},  // REDCOLOR3
     {2.56106262f, -1.11859982f, -0.31837667f, -0.749928391f, 1.60790511f, 0.105579459f, 0.0663738471f, -0.0515443618f, 0.979667804f},
     {0.479863086f, 0.334398792f, 0.13619399f, 0.225510896f, 0.779798928f, -0.00531131167f, -0.02239108f, 0.0163586073f, 1.09508963f},
     {2.58673929f, -1.10240257f, -0.327054095f, -0.747625624f, 1.60087045f, 0.100745031f, 0.0640586836f, -0.0464546404f, 0.904975106f}},
    {{0.451694667f, 0.317846715f, 0.183104694f, 0.211947873f, 0.723019779f, 0.0650323629f, -0.0194509104f, 0.0165064204f, 1.01176965f},  // REDCOLOR4
     {2.76063735f, -1.20396454f, -0.422219621f, -0.815230201f, 1.74065739f, 0.0356537805f, 0.0663722638f, -0.0515435793f, 0.979668571f},
     {0.444317808f, 0.309629217f, 0.196508849f, 0.208806283f, 0.722037461f, 0.0691547801f, -0.0207318729f, 0.0151467982f, 1.09464218f},
     {2.78855335f, -1.18687869f, -0.425615862f, -0.812558001f, 1.73265281f, 0.0364078913f, 0.0640570835f, -0.0464538654f, 0.904975835f}},
    {{0.507014811f, 0.358778358f, 0.086852923f, 0.220724016f, 0.839188039f, -0.0599120781f, -0.0544519387f, -0.000322825363f, 1.06359994f},  // DRAGONCOLOR
     {2.39007109f, -1.02192516f, -0.252736307f, -0.619916383f, 1.45671215f, 0.132677896f, 0.122173644f, -0.0518762182f, 0.927304349f},
     {0.498319148f, 0.349059267f, 0.103077476f, 0.216991852f, 0.83802108f, -0.0550144454f, -0.0584665325f, -0.00352328241f, 1.15104694f},
     {2.41407662f, -1.00664174f, -0.264295703f, -0.61715983f, 1.45087568f, 0.124612119f, 0.120732053f, -0.0466905437f, 0.855731036f}},
    {{0.446215421f, 0.315755725f, 0.190674961f, 0.194255799f, 0.738556862f, 0.0671873391f, -0.0479226708f, -0.000284488575f, 1.05703235f},  // DRAGONCOLOR2
     {2.69908591f, -1.15410135f, -0.413522919f, -0.721030012f, 1.66226375f, 0.0244072863f, 0.122174388f, -0.0518761077f, 0.927303522f},
     {0.438562503f, 0.307202089f, 0.204691314f, 0.19097118f, 0.737529835f, 0.071497494f, -0.0514558837f, -0.00310119288f, 1.14361422f},
     {2.72655875f, -1.13744205f, -0.416905132f, -0.717701455f, 1.65492546f, 0.0249946445f, 0.120732811f, -0.0466904328f, 0.85573026f}},
    {{0.501918018f, 0.294524014f, 0.154014006f, 0.138172999f, 0.913552999f, -0.0517250001f, 0.0787739977f, -0.320766002f, 1.331049f},  // PROTUNE_NATIVE
     {2.26848483f, -0.834900822f, -0.294928047f, -0.355556424f, 1.2406298f, 0.089352267f, -0.219937832f, 0.348387127f, 0.790274311f},
     {0.501918018f, 0.294524014f, 0.154014006f, 0.138172999f, 0.913552999f, -0.0517250001f, 0.0787739977f, -0.320766002f, 1.331049f},
     {2.26848483f, -0.834900822f, -0.294928047f, -0.355556424f, 1.2406298f, 0.089352267f, -0.219937832f, 0.348387127f, 0.790274311f}},
    {{0.70062238f, 0.148774818f, 0.101058722f, 0.274118513f, 0.873631895f, -0.147750407f, -0.0989629105f, -0.137895331f, 1.32591593f},  // DWG
     {1.51667207f, -0.281478061f, -0.146963646f, -0.464917115f, 1.25142378f, 0.174884619f, 0.064849046f, 0.109139354f, 0.761414656f},
     {0.70062238f, 0.148774818f, 0.101058722f, 0.274118513f, 0.873631895f, -0.147750407f, -0.0989629105f, -0.137895331f, 1.32591593f},
     {1.51667207f, -0.281478061f, -0.146963646f, -0.464917115f, 1.25142378f, 0.174884619f, 0.064849046f, 0.109139354f, 0.761414656f}},
    {{0.704858303f, 0.129760295f, 0.115837313f, 0.254524171f, 0.781477749f, -0.0360019095f, 0.0f, 0.0f, 1.0890578f},  // AWG4
     {1.50921547f, -0.250597358f, -0.16881147f, -0.491545439f, 1.36124551f, 0.0972829387f, 0.0f, 0.0f, 0.918224931f},
     {0.704858303f, 0.129760295f, 0.115837313f, 0.254524171f, 0.781477749f, -0.0360019095f, 0.0f, 0.0f, 1.0890578f},
     {1.50921547f, -0.250597358f, -0.16881147f, -0.491545439f, 1.36124551f, 0.0972829387f, 0.0f, 0.0f, 0.918224931f}},
    {{0.606530011f, 0.220407993f, 0.123479001f, 0.26798901f, 0.832731009f, -0.100720003f, -0.0294419993f, -0.0866110027f, 1.20486104f},  // BMDWG
     {1.86638319f, -0.518397359f, -0.234609723f, -0.600341829f, 1.37814853f, 0.176731363f, 0.00245160615f, 0.0864001475f, 0.836942575f},
     {0.606530011f, 0.220407993f, 0.123479001f, 0.26798901f, 0.832731009f, -0.100720003f, -0.0294419993f, -0.0866110027f, 1.20486104f},
     {1.86638319f, -0.518397359f, -0.234609723f, -0.600341829f, 1.37814853f, 0.176731363f, 0.00245160615f, 0.0864001475f, 0.836942575f}},
    {{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},  // XYZ_E
     {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},
     {0.953187406f, -0.0265906006f, 0.0238731001f, -0.0382466987f, 1.02884054f, 0.00940600038f, 0.00260680006f, -0.00303320005f, 1.08925653f},
     {1.05026164f, 0.0270756818f, -0.0232522592f, 0.0390650033f, 0.97295027f, -0.00925784979f, -0.00240469537f, 0.00264453032f, 0.918087251f}},
};
// clang-format on

// ARRI Wide Gamut 4, the film working space.
[[maybe_unused]] static __constant__ float XYZ_TO_AWG4[9] = {
    1.50921547f,   -0.250597358f, -0.16881147f, -0.491545439f, 1.36124551f,
    0.0972829387f, 0.0f,          0.0f,         0.918224931f};
[[maybe_unused]] static __constant__ float AWG4_TO_XYZ[9] = {
    0.704858303f,   0.129760295f, 0.115837313f, 0.254524171f, 0.781477749f,
    -0.0360019095f, 0.0f,         0.0f,         1.0890578f};

// Transfer curves of the input encodings.
enum ColourCurve : unsigned char {
  kCurveLinear,
  kCurveBt709,
  kCurveBt2020,
  kCurveCineonRec709,
  kCurveCineon,
  kCurvePLogLin,
  kCurveACEScc,
  kCurveACEScct,
  kCurveACESproxy,
  kCurveADX,
  kCurveNLog,
  kCurveLogC3,
  kCurveLog3G10,
  kCurveFLog2,
  kCurveTLog,
  kCurveSLog3,
  kCurveVLog,
  kCurveCLog,
  kCurveCLog2,
  kCurveCLog3,
  kCurveDLog,
  kCurveSRGB,
  kCurveFLog,
  kCurveGamma26,
  kCurveGamma24,
  kCurveProtune,
  kCurvePQ,
  kCurveHLG,
  kCurveDaVinciIntermediate,
  kCurveDCDM,
  kCurveLogC4,
  kCurveBMDFilm5
};

// How the film route reaches D65 beyond the stored film matrices: P3-D60
// and P3-DCI adapt at run time from their primaries tables.
enum ColourRuntimeWhite : unsigned char { kWhiteStored = 0, kWhiteP3D60 = 1, kWhiteP3DCI = 2 };

// Linear clamp bounds ahead of an encode curve; PV_NO_BOUND leaves a side open.
#define PV_NO_BOUND 3.40282347e38f

struct ColourModeInfo {
  unsigned char curve;
  unsigned char gamut;
  unsigned char runtimeWhite;
  float labLo, labHi;    // encode clamp, Lab route
  float filmLo, filmHi;  // encode clamp, film route
};

// The decoded range of F-Log2 codes 0 and 1.
#define PV_FLOG2_LO -0.0105533737f
#define PV_FLOG2_HI 58.2508874f

// One row per input encoding (ColorSpaceMode 0..48, the InputGamut index).
// Clamp bounds, as the encode applies them before the curve:
//  * most Lab-route ranges are the decoded values of codes 0 and 1, so any
//    decoded input survives the round trip; the film route floors at 0;
//  * curves guarded to (0, 1] in the Lab route (BT.709, sRGB, the pure
//    gammas) need no clamp there; DCDM acts on every value above 0;
//  * HLG keeps its upper bound of 12 (code about 1.447) and, in the Lab
//    route, no lower one: its sign-preserving lower segment round-trips
//    sub-black codes;
//  * F-Log keeps an upper bound above its code 1 (13.1200085);
//  * PQ clamps its code values, ADX its AP0 values, inside the curve.
#define PV_NB PV_NO_BOUND
// clang-format off
[[maybe_unused]] static __constant__ ColourModeInfo COLOUR_MODES[49] = {
    /*  0 Linear Rec.709|sRGB       */ {kCurveLinear, kGamutRec709, kWhiteStored, -PV_NB, PV_NB, 0.0f, PV_NB},
    /*  1 Scene Rec.709             */ {kCurveBt709, kGamutRec709, kWhiteStored, -PV_NB, PV_NB, 0.0f, 1.0f},
    /*  2 Cineon                    */ {kCurveCineonRec709, kGamutRec709, kWhiteStored, -0.00565081928f, 13.5216942f, 0.0f, 13.5216942f},
    /*  3 PLogLin                   */ {kCurvePLogLin, kGamutRec709, kWhiteStored, 0.00591478776f, 15.2033453f, 0.00591478776f, 15.2033453f},
    /*  4 ACES (AP0) Linear         */ {kCurveLinear, kGamutAp0, kWhiteStored, -PV_NB, PV_NB, 0.0f, PV_NB},
    /*  5 ACEScg (AP1) Linear       */ {kCurveLinear, kGamutAp1, kWhiteStored, -PV_NB, PV_NB, 0.0f, PV_NB},
    /*  6 ACEScc (AP1)              */ {kCurveACEScc, kGamutAp1, kWhiteStored, 0.00118499994f, 222.860947f, 0.00118499994f, 222.860947f},
    /*  7 ACEScct (AP1)             */ {kCurveACEScct, kGamutAp1, kWhiteStored, -0.00691687781f, 222.860947f, 0.0f, 222.860947f},
    /*  8 ACESproxy (AP1)           */ {kCurveACESproxy, kGamutAp1, kWhiteStored, 0.00118499994f, 222.860947f, 0.00118499994f, 222.860947f},
    /*  9 ADX Log                   */ {kCurveADX, kGamutAp0, kWhiteStored, -PV_NB, PV_NB, -PV_NB, PV_NB},
    /* 10 Nikon, N-log              */ {kCurveNLog, kGamutRec2020, kWhiteStored, -PV_NB, PV_NB, 0.0f, PV_NB},
    /* 11 ARRI, LogC3               */ {kCurveLogC3, kGamutAwg3, kWhiteStored, -0.017290419f, 55.0795784f, 0.0f, 55.0795784f},
    /* 12 RED, Log3G10 | Log3G12    */ {kCurveLog3G10, kGamutRwg, kWhiteStored, -0.0106582111f, 184.322342f, 0.0f, 184.322342f},
    /* 13 FujiFilm, F-Log2          */ {kCurveFLog2, kGamutRec2020, kWhiteStored, PV_FLOG2_LO, PV_FLOG2_HI, 0.0f, PV_FLOG2_HI},
    /* 14 Filmlight, T-Log          */ {kCurveTLog, kGamutEgamut, kWhiteStored, -PV_NB, PV_NB, 0.0f, PV_NB},
    /* 15 Sony, S-Log3              */ {kCurveSLog3, kGamutSgamut3, kWhiteStored, -0.0140236961f, 38.4209328f, 0.0f, 38.4209328f},
    /* 16 Sony, S-Log3.Cine         */ {kCurveSLog3, kGamutSgamut3Cine, kWhiteStored, -0.0140236961f, 38.4209328f, 0.0f, 38.4209328f},
    /* 17 Sony, S-Log3.Venice       */ {kCurveSLog3, kGamutVeniceSgamut3, kWhiteStored, -0.0140236961f, 38.4209328f, 0.0f, 38.4209328f},
    /* 18 Sony, S-Log3.Venice.Cine  */ {kCurveSLog3, kGamutVeniceSgamut3Cine, kWhiteStored, -0.0140236961f, 38.4209328f, 0.0f, 38.4209328f},
    /* 19 Panasonic, V-Log          */ {kCurveVLog, kGamutVgamut, kWhiteStored, -0.0223214291f, 46.0855293f, 0.0f, 46.0855293f},
    /* 20 Canon, C-Log-D            */ {kCurveCLog, kGamutCinemaDaylight, kWhiteStored, -0.0874668658f, 8.29590893f, 0.0f, 8.29590893f},
    /* 21 Canon, C-Log-T            */ {kCurveCLog, kGamutCinemaTungsten, kWhiteStored, -0.0874668658f, 8.29590893f, 0.0f, 8.29590893f},
    /* 22 Canon, C-Log2-D           */ {kCurveCLog2, kGamutCinemaDaylight, kWhiteStored, -0.0163632259f, 65.8161163f, 0.0f, 65.8161163f},
    /* 23 Canon, C-Log2-T           */ {kCurveCLog2, kGamutCinemaTungsten, kWhiteStored, -0.0163632259f, 65.8161163f, 0.0f, 65.8161163f},
    /* 24 Canon, C-Log3-D           */ {kCurveCLog3, kGamutCinemaDaylight, kWhiteStored, -0.0820148215f, 16.2981129f, 0.0f, 16.2981129f},
    /* 25 Canon, C-Log3-T           */ {kCurveCLog3, kGamutCinemaTungsten, kWhiteStored, -0.0820148215f, 16.2981129f, 0.0f, 16.2981129f},
    /* 26 DJI, D-Log                */ {kCurveDLog, kGamutDgamut, kWhiteStored, -0.0154190874f, 41.9993935f, 0.0f, 41.9993935f},
    /* 27 sRGB                      */ {kCurveSRGB, kGamutRec709, kWhiteStored, -PV_NB, PV_NB, 0.0f, PV_NB},
    /* 28 FujiFilm, F-Log           */ {kCurveFLog, kGamutRec2020, kWhiteStored, -0.0106304856f, 13.1200085f, 0.0f, 13.1200085f},
    /* 29 Rec.2020|2100 Scene       */ {kCurveBt2020, kGamutRec2020, kWhiteStored, -PV_NB, PV_NB, 0.0f, PV_NB},
    /* 30 Rec.2020|2100 Linear      */ {kCurveLinear, kGamutRec2020, kWhiteStored, -PV_NB, PV_NB, 0.0f, PV_NB},
    /* 31 P3-D60                    */ {kCurveGamma26, kGamutP3d60, kWhiteP3D60, -PV_NB, PV_NB, 0.0f, 1.0f},
    /* 32 P3-D65                    */ {kCurveSRGB, kGamutP3d65, kWhiteStored, -PV_NB, PV_NB, 0.0f, 1.0f},
    /* 33 P3-DCI                    */ {kCurveGamma26, kGamutP3dci, kWhiteP3DCI, -PV_NB, PV_NB, 0.0f, 1.0f},
    /* 34 BT.1886                   */ {kCurveGamma24, kGamutRec709, kWhiteStored, -PV_NB, PV_NB, 0.0f, 1.0f},
    /* 35 REDcolor2, REDlogFilm     */ {kCurveCineon, kGamutRedcolor2, kWhiteStored, -0.00565081928f, 13.5216942f, 0.0f, 13.5216942f},
    /* 36 REDcolor3, REDlogFilm     */ {kCurveCineon, kGamutRedcolor3, kWhiteStored, -0.00565081928f, 13.5216942f, 0.0f, 13.5216942f},
    /* 37 REDcolor4, REDlogFilm     */ {kCurveCineon, kGamutRedcolor4, kWhiteStored, -0.00565081928f, 13.5216942f, 0.0f, 13.5216942f},
    /* 38 DRAGONcolor, REDlogFilm   */ {kCurveCineon, kGamutDragoncolor, kWhiteStored, -0.00565081928f, 13.5216942f, 0.0f, 13.5216942f},
    /* 39 DRAGONcolor2, REDlogFilm  */ {kCurveCineon, kGamutDragoncolor2, kWhiteStored, -0.00565081928f, 13.5216942f, 0.0f, 13.5216942f},
    /* 40 GoPro, Color              */ {kCurveProtune, kGamutRec709, kWhiteStored, 0.0f, 1.0f, 0.0f, 1.0f},
    /* 41 GoPro, Protune Flat       */ {kCurveProtune, kGamutProtuneNative, kWhiteStored, 0.0f, 1.0f, 0.0f, 1.0f},
    /* 42 ST2084 Rec.2100 PQ        */ {kCurvePQ, kGamutRec2020, kWhiteStored, -PV_NB, PV_NB, 0.0f, PV_NB},
    /* 43 ST2084 P3-D65 PQ          */ {kCurvePQ, kGamutP3d65, kWhiteStored, -PV_NB, PV_NB, 0.0f, PV_NB},
    /* 44 HLG (Scene)               */ {kCurveHLG, kGamutRec2020, kWhiteStored, -PV_NB, 12.0f, 0.0f, 12.0f},
    /* 45 DWG - Intermediate        */ {kCurveDaVinciIntermediate, kGamutDwg, kWhiteStored, -0.00999999978f, 100.0f, 0.0f, 100.0f},
    /* 46 DCDM                      */ {kCurveDCDM, kGamutXyzE, kWhiteStored, -PV_NB, PV_NB, -PV_NB, PV_NB},
    /* 47 ARRI, LogC4               */ {kCurveLogC4, kGamutAwg4, kWhiteStored, -0.0181000009f, 469.799988f, 0.0f, PV_NB},
    /* 48 BMD, Film Gen 5           */ {kCurveBMDFilm5, kGamutBmdwg, kWhiteStored, 0.0f, 222.860001f, 0.0f, 222.860001f},
};
// clang-format on
#undef PV_NB
