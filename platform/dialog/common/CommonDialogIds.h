// The control ids of the common dialogs. A program's own template for a
// file or font dialog lays out the controls under these ids, and its hook
// finds them by these ids, whatever else the template adds.
#pragma once

namespace kestrawn::platform {

// The file dialogs.
inline constexpr int kFileCurrentDirectory = 1088;  // static: the directory shown
inline constexpr int kFileTypeLabel = 1089;
inline constexpr int kFileNameLabel = 1090;
inline constexpr int kFileDriveLabel = 1091;  // never shown: there are no drives
inline constexpr int kFileDirectoryLabel = 1100;
inline constexpr int kFileDirectoryCaption = 1101;  // "Directory:" before 1088
inline constexpr int kFileList = 1120;
inline constexpr int kFileDirectoryList = 1121;
inline constexpr int kFileTypeCombo = 1136;
inline constexpr int kFileDriveCombo = 1137;  // never shown: there are no drives
inline constexpr int kFileNameEdit = 1152;
inline constexpr int kFileReadOnly = 1040;
inline constexpr int kCommonHelp = 1038;

// The font dialog.
inline constexpr int kFontFaceLabel = 1088;
inline constexpr int kFontStyleLabel = 1089;
inline constexpr int kFontSizeLabel = 1090;
inline constexpr int kFontSampleLabel = 1073;
inline constexpr int kFontSample = 1092;
inline constexpr int kFontFaceCombo = 1136;
inline constexpr int kFontStyleCombo = 1137;
inline constexpr int kFontSizeCombo = 1138;

}  // namespace kestrawn::platform
