# The application's one QML module "Orvane"; files load as
# "qrc:/Orvane/<File>.qml". Included from src/CMakeLists.txt, since
# qt_add_qml_module must run in the folder that declares its target.
set(_orvane_ui_dir ${CMAKE_CURRENT_LIST_DIR})
set(_orvane_ui_qml_files
  AnchoredMenuView.qml
  AnimatedBorderCard.qml
  AnimatedListItem.qml
  ConfettiAnimation.qml
  IconGlyph.qml
  IconMenuDialog.qml
  IconMenuSheetView.qml
  InstantPressedFeedback.qml
  OverlayLayer.qml
  PageStackView.qml
  PremiumCard.qml
  SmoothScrollBar.qml
  SmoothScrolling.qml
  SnackbarView.qml
  TagChip.qml
  UndoOverlay.qml
  UniversalActivityCard.qml
  # The program's window and the shell.
  AnimatedNavIcon.qml
  AppWindow.qml
  BackupFileDialogHost.qml
  BackdropBlur.qml
  DesktopBottomNavBar.qml
  FloatingNavBar.qml
  MainPage.qml
  NavBarActionIcon.qml
  NavBarContainer.qml
  NavBarDivider.qml
  NavBarIconButton.qml
  SectionPage.qml
  SideNavBar.qml
  SideNavEntry.qml
  SettingsDialog.qml
  SettingsPage.qml
  # Pages built by later work, empty for now.
  ActivitiesPage.qml
  ActivityDetailPage.qml
  KnowledgeBasePage.qml
  KnowledgeEditorPage.qml
  LoginPage.qml
  RegisterPage.qml
  SyncSettingsPage.qml
  TagDetailPage.qml
  TagsManagementPage.qml
  # The global search.
  SearchActivityTile.qml
  SearchBadge.qml
  SearchDialog.qml
  SearchEmptyResults.qml
  SearchField.qml
  SearchKnowledgeTile.qml
  SearchOverlay.qml
  SearchResultsList.qml
  SearchRowButton.qml
  SearchSheet.qml
)
list(TRANSFORM _orvane_ui_qml_files PREPEND "${_orvane_ui_dir}/" OUTPUT_VARIABLE _orvane_ui_qml_paths)
foreach(_file IN LISTS _orvane_ui_qml_files)
  set_source_files_properties("${_orvane_ui_dir}/${_file}" PROPERTIES QT_RESOURCE_ALIAS "${_file}")
endforeach()

qt_add_qml_module(orvane_ui
  URI Orvane
  VERSION 1.0
  NO_PLUGIN
  DEPENDENCIES QtQuick
  RESOURCE_PREFIX /
  OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Orvane
  SOURCES
    ${_orvane_ui_dir}/qml_module.h ${_orvane_ui_dir}/qml_module.cpp
  QML_FILES
    ${_orvane_ui_qml_paths}
)
# The QML type registrar includes headers by their file name.
target_include_directories(orvane_ui PRIVATE ${_orvane_ui_dir})
