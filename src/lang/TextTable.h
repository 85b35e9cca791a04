#pragma once
// The interface's vocabulary: every text identifier in use (1000 to 1070,
// 1080 to 1088, 1100 to 1149),
// where it is shown and its English design text, which a window shows until a
// language file replaces it.

#include "lang/TextId.h"

#include <QString>

#include <span>

namespace lang {

struct TextEntry {
    TextId id;
    const char* elements; // window and element names, for reference
    const char* designText;
};

constexpr TextId kFirstTextId = 1000;
constexpr TextId kLastTextId = 1149;

std::span<const TextEntry> textTable();
// The design text of an identifier in use; empty for any other number.
QString designText(TextId id);

// Identifiers that code refers to by name.
namespace ids {
constexpr TextId mFile = 1000, mFen = 1001, mFfr = 1002, mFge = 1003, mFit = 1004, mFsp = 1005,
                 mFun = 1006, mFsep0 = 1007, mFexit = 1008;
constexpr TextId mDatabase = 1009, mDfirst = 1010, mDprevious = 1011, mDnext = 1012,
                 mDlast = 1013, mDsep0 = 1014, mDedit = 1015;
constexpr TextId mLang = 1016, mLcz = 1017, mLen = 1018, mLfr = 1019, mLde = 1020, mLit = 1021,
                 mLsp = 1022, mLun = 1023;
constexpr TextId mHelp = 1024, mHdic = 1025, mHsep0 = 1026, mHabout = 1027;
constexpr TextId aboutTitle = 1027;
constexpr TextId obLang0 = 1028; // obLang(i) is 1028 + i
constexpr TextId cmdFirst = 1034, cmdPrevious = 1035, cmdNext = 1036, cmdLast = 1037,
                 cmdEdit = 1038;
constexpr TextId find = 1039, foreignHeading = 1040, czechHeading = 1041, noteHeading = 1042;
constexpr TextId lblErr1 = 1043, lblErr2 = 1044, lblErrL = 1045;
constexpr TextId whatFind = 1046, note = 1047, lblRemove = 1048, cmdUni = 1049, cmdCz = 1050;
constexpr TextId splashTitle = 1051, rightsNotice = 1052, lblReply = 1053;
constexpr TextId cmdAdd = 1054, cmdRemove = 1055, cmdUpdate = 1056, cmdCancel = 1057,
                 cmdExit = 1058, editorTitle = 1059;
constexpr TextId version = 1060, author = 1061, address = 1062, country = 1063;
constexpr TextId lblEmpty = 1064, lblErrD = 1065, lblBusy = 1066;
constexpr TextId mView = 1067, mVlarger = 1068, mVsmaller = 1069, mVnormal = 1070;
constexpr TextId lblNothing = 1080, lblDidYouMean = 1081, lblForm = 1082;
constexpr TextId mDfullText = 1083, lblFullText = 1084, lblNoEntry = 1085;
constexpr TextId mDspeak = 1086, lblNoSpeech = 1087, lblNoVoice = 1088;
// What the user keeps: the Words menu, the History window.
constexpr TextId mWords = 1100, mWhistory = 1101, frmHistory = 1102;
constexpr TextId cmdHistoryRemove = 1103, cmdHistoryClear = 1104, chkKeepNoHistory = 1105;
constexpr TextId lblWordColumn = 1106, lblCzechColumn = 1107, lblDictionaryColumn = 1108,
                 lblTimesColumn = 1109, lblLastColumn = 1110, lblClearHistory = 1111;
constexpr TextId lblUserDataDamaged = 1112, lblUserDataUnavailable = 1113;
// The word lists: the add command and button, the Word lists window.
constexpr TextId mWadd = 1114, mWlists = 1115, cmdAddWord = 1116, lblMyWords = 1117, frmWordLists = 1118;
constexpr TextId lblListName = 1119, cmdListNew = 1120, cmdListRename = 1121, cmdListDelete = 1122,
                 cmdListRemove = 1123, cmdListMove = 1124, lblChangedEntry = 1125, lblDeleteList = 1126,
                 lblNoteColumn = 1127;
// Exporting a list.
constexpr TextId cmdListExport = 1128, lblExported = 1129, lblExportFailed = 1130, lblSoundFiles = 1131,
                 lblAnkiFilter = 1132, lblCsvFilter = 1133;
// The review.
constexpr TextId mWreview = 1134, frmReview = 1135, lblReviewList = 1136, lblForeignToCzech = 1137,
                 lblCzechToForeign = 1138, cmdReveal = 1139, lblTypeAnswer = 1140;
constexpr TextId cmdAgain = 1141, cmdHard = 1142, cmdGood = 1143, cmdEasy = 1144;
constexpr TextId lblDueCount = 1145, lblRight = 1146, lblWrong = 1147, lblNothingDue = 1148, lblDirection = 1149;
} // namespace ids

} // namespace lang
