# The application's one QML module "Orvane"; files load as
# "qrc:/Orvane/<File>.qml" whatever folder they live in. Included from
# src/CMakeLists.txt, since qt_add_qml_module must run in the folder that
# declares its target.
set(_orvane_ui_dir ${CMAKE_CURRENT_LIST_DIR})
set(_orvane_ui_qml_files
  # The program's window and the shell. It comes first: qmllint reports
  # Debian's Qt5Compat module's missing private types on the first file it
  # reads that imports the module directly, not through this one.
  shell/AnimatedNavIcon.qml
  shell/AppWindow.qml
  shell/BackupFileDialogHost.qml
  shell/DesktopBottomNavBar.qml
  shell/FloatingNavBar.qml
  shell/MainPage.qml
  shell/NavBarActionIcon.qml
  shell/NavBarContainer.qml
  shell/NavBarDivider.qml
  shell/NavBarIconButton.qml
  shell/RouteErrorPage.qml
  shell/SectionPage.qml
  shell/SettingsDialog.qml
  shell/SideNavBar.qml
  shell/SideNavEntry.qml
  # Shared components: cards, feedback, menus, overlays, scrolling.
  components/AnchoredMenuView.qml
  components/AnimatedBorderCard.qml
  components/AnimatedListItem.qml
  components/BackdropBlur.qml
  components/ConfettiAnimation.qml
  components/DatePickerPanel.qml
  components/IconGlyph.qml
  components/IconMenuDialog.qml
  components/IconMenuSheetView.qml
  components/InstantPressedFeedback.qml
  components/OverlayLayer.qml
  components/PageHeader.qml
  components/PageStackView.qml
  components/PickerArrowButton.qml
  components/PickerButton.qml
  components/PickerHandle.qml
  components/PremiumCard.qml
  components/QuestionDialog.qml
  components/SmoothScrollBar.qml
  components/SmoothScrolling.qml
  components/SnackbarView.qml
  components/SoftShadow.qml
  components/TimePickerPanel.qml
  components/UndoOverlay.qml
  components/UniversalActivityCard.qml
  # The global search.
  search/SearchActivityTile.qml
  search/SearchBadge.qml
  search/SearchDialog.qml
  search/SearchEmptyResults.qml
  search/SearchField.qml
  search/SearchKnowledgeTile.qml
  search/SearchOverlay.qml
  search/SearchResultsList.qml
  search/SearchRowButton.qml
  search/SearchSheet.qml
  # The activities section and the activity detail page.
  activities/ActivitiesDesktopLayout.qml
  activities/ActivitiesMobileLayout.qml
  activities/ActivitiesPage.qml
  activities/ActivityColorField.qml
  activities/ActivityDescriptionField.qml
  activities/ActivityDetailDeleteButton.qml
  activities/ActivityDetailDateSection.qml
  activities/ActivityDetailDialog.qml
  activities/ActivityDetailPage.qml
  activities/DesktopListHeaderRow.qml
  activities/DesktopListPanel.qml
  activities/DesktopListRow.qml
  activities/DesktopModeBar.qml
  activities/ActivityIconField.qml
  activities/ActivityPickerField.qml
  activities/ActivityTitleField.qml
  activities/DateSheetContent.qml
  activities/DateTimeButton.qml
  activities/DetailStyle.qml
  activities/DigitField.qml
  activities/DisplaySettingsSection.qml
  activities/DisplayToggleRow.qml
  activities/FormDivider.qml
  activities/FormGroup.qml
  activities/LinkedRow.qml
  activities/LinkPickerSheet.qml
  activities/PickerOptionsSheet.qml
  activities/RecurrenceChip.qml
  activities/RecurrenceChipRow.qml
  activities/RecurrenceEditorSection.qml
  activities/RecurrenceStepButton.qml
  activities/RecurrenceStepper.qml
  activities/SectionLabel.qml
  activities/SheetDragHandle.qml
  activities/TimeSheetContent.qml
  activities/TypedSheetFrame.qml
  # The timelines.
  timeline/HorizontalTimelineBlock.qml
  timeline/HorizontalTimelineDay.qml
  timeline/HorizontalTimelineNowMarker.qml
  timeline/HorizontalTimelineWidget.qml
  timeline/OrvaneTimelineWidget.qml
  timeline/TimelineActivityBlock.qml
  timeline/TimelineActivityCard.qml
  timeline/TimelineCardView.qml
  timeline/TimelineConfetti.qml
  timeline/TimelineDayColumnsHeader.qml
  timeline/TimelineDayNavBar.qml
  timeline/TimelineDaysCountSlider.qml
  timeline/TimelineFloatingNav.qml
  timeline/TimelineHourGrid.qml
  timeline/TimelineIconButton.qml
  timeline/TimelineListView.qml
  timeline/TimelineModeDot.qml
  timeline/TimelineModePicker.qml
  timeline/TimelineMonthView.qml
  timeline/TimelineNowIndicator.qml
  timeline/TimelineSingleDayHeader.qml
  timeline/TimelineTimeGap.qml
  # The knowledge base and its editor.
  knowledge/KnowledgeBaseHeader.qml
  knowledge/KnowledgeBasePage.qml
  knowledge/KnowledgeCardDesktop.qml
  knowledge/KnowledgeCardList.qml
  knowledge/KnowledgeCardMobile.qml
  knowledge/KnowledgeDesktopGrid.qml
  knowledge/KnowledgeFavoritesContent.qml
  knowledge/KnowledgeFavoritesDialog.qml
  knowledge/KnowledgeFavoritesSheet.qml
  knowledge/KnowledgeGraphButton.qml
  knowledge/KnowledgeGraphView.qml
  knowledge/KnowledgeEditorPage.qml
  knowledge/KnowledgeBlockEditor.qml
  knowledge/BlockRow.qml
  knowledge/BlockView.qml
  knowledge/ColumnsBlockView.qml
  knowledge/NestedBlockRow.qml
  knowledge/BlockDragHandle.qml
  knowledge/BlockDropZone.qml
  knowledge/BlockEdgeTarget.qml
  knowledge/BlockKindView.qml
  knowledge/BlockTextField.qml
  knowledge/BlockDialogField.qml
  knowledge/BlockDialogButton.qml
  knowledge/CalloutBlockView.qml
  knowledge/CodeBlockView.qml
  knowledge/TableBlockView.qml
  knowledge/SidewaysScrollCues.qml
  knowledge/ShiftWheelScroll.qml
  knowledge/DividerBlockView.qml
  knowledge/GalleryBlockView.qml
  knowledge/GalleryCardDialog.qml
  knowledge/KanbanBlockView.qml
  knowledge/KanbanColumnView.qml
  knowledge/KanbanCardSlot.qml
  knowledge/KanbanCardTile.qml
  knowledge/KanbanColumnDialog.qml
  knowledge/UnknownBlockView.qml
  knowledge/SelectionRectanglePainter.qml
  knowledge/SlashCommandMenu.qml
  knowledge/StyledTextBlock.qml
  knowledge/EditorBottomToolbar.qml
  knowledge/EditorCommandsSheet.qml
  knowledge/EditorDesktopBottomToolbar.qml
  knowledge/EditorToolbarButton.qml
  knowledge/KnowledgeDetailsContent.qml
  knowledge/KnowledgeDetailsDialog.qml
  knowledge/KnowledgeDetailsPage.qml
  knowledge/KnowledgeTagPickerSheet.qml
  # Settings and synchronisation settings.
  settings/AccountSettingsSection.qml
  settings/BackupSheet.qml
  settings/DesktopPanelSheet.qml
  settings/DeveloperSettingsSection.qml
  settings/GeneralSettingsSection.qml
  settings/InterfaceSettingsSection.qml
  settings/PendingNotificationsDialog.qml
  settings/SegmentedTile.qml
  settings/ConflictButton.qml
  settings/ConflictInfoRow.qml
  settings/ConflictResolutionDialog.qml
  settings/ConflictVersionCard.qml
  settings/SettingsPage.qml
  settings/SettingsRowText.qml
  settings/SettingsSection.qml
  settings/SettingsSheetFrame.qml
  settings/SettingsSheetOption.qml
  settings/SettingsSwitch.qml
  settings/SettingsTile.qml
  settings/SliderTile.qml
  settings/SyncSettingsPage.qml
  settings/ThemePickerSheet.qml
  settings/ToggleTile.qml
  settings/SyncSettingsRow.qml
  settings/SyncSwitch.qml
  # Tags: the chip, the tags section and a tag's page.
  tags/TagBadge.qml
  tags/TagChip.qml
  tags/TagDetailPage.qml
  tags/TagEditorSheet.qml
  tags/TagGridCard.qml
  tags/TagsBackButton.qml
  tags/TagsManagementPage.qml
  # Sign-in and registration.
  auth/AuthButton.qml
  auth/AuthFormFrame.qml
  auth/AuthHeader.qml
  auth/AuthLinkRow.qml
  auth/AuthSpinner.qml
  auth/AuthTextField.qml
  auth/LoginPage.qml
  auth/RegisterPage.qml
)
list(TRANSFORM _orvane_ui_qml_files PREPEND "${_orvane_ui_dir}/" OUTPUT_VARIABLE _orvane_ui_qml_paths)
# Files live in a folder per area but load by their bare name, so every
# file's resource alias drops its folder.
# The detail page's sizes, named once.
set_source_files_properties("${_orvane_ui_dir}/activities/DetailStyle.qml" PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
foreach(_file IN LISTS _orvane_ui_qml_files)
  get_filename_component(_name "${_file}" NAME)
  set_source_files_properties("${_orvane_ui_dir}/${_file}" PROPERTIES QT_RESOURCE_ALIAS "${_name}")
endforeach()

qt_add_qml_module(orvane_ui
  URI Orvane
  VERSION 1.0
  NO_PLUGIN
  DEPENDENCIES QtQuick
  # The features' types, seen by every file that imports this module.
  IMPORTS Orvane.Views
  RESOURCE_PREFIX /
  OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Orvane
  SOURCES
    ${_orvane_ui_dir}/qml_module.h ${_orvane_ui_dir}/qml_module.cpp
  QML_FILES
    ${_orvane_ui_qml_paths}
)
# The QML type registrar includes headers by their file name.
target_include_directories(orvane_ui PRIVATE ${_orvane_ui_dir})
if(ORVANE_SANITIZE)
  # The test build compiles QML to byte code only. The C++ that the QML
  # compiler writes otherwise was most of that build's compile time, and its
  # text changes from run to run, so no compiler cache could keep it. The
  # release program keeps the compiled functions.
  set_property(TARGET orvane_ui APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  # Each file's byte code is then an array in a namespace of its own behind
  # one heavy private header, which took nearly all of its compile time.
  # Compiled some twenty-five to an object, the header is read a few times
  # instead of once per QML file.
  get_target_property(_orvane_ui_sources orvane_ui SOURCES)
  list(FILTER _orvane_ui_sources INCLUDE REGEX "/\\.rcc/qmlcache/orvane_ui_.+_(qml|js|mjs)\\.cpp$")
  list(LENGTH _orvane_ui_sources _orvane_ui_compiled)
  if(_orvane_ui_compiled EQUAL 0)
    message(FATAL_ERROR "orvane_ui: no compiled QML sources found to group")
  endif()
  set(_orvane_ui_index 0)
  foreach(_source IN LISTS _orvane_ui_sources)
    math(EXPR _orvane_ui_group "${_orvane_ui_index} / 25")
    set_source_files_properties("${_source}" PROPERTIES UNITY_GROUP "qml_bytecode_${_orvane_ui_group}")
    math(EXPR _orvane_ui_index "${_orvane_ui_index} + 1")
  endforeach()
  set_target_properties(orvane_ui PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endif()
