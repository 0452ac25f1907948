# The view kit: Qt widgets painted with QPainter, their motion and effects.
add_library(tolvin_views STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BevelSurface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CastleMark.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Easing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Environment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Feedback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FieldBackground.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Glow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlowLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeadShake.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Instrument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyframeAnimator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyframeTrack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyPressFeedback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineSpacedLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListCardTitle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelObservation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaintEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SectionLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Symbols.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymbolView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Transition.cpp)
target_link_libraries(tolvin_views PUBLIC tolvin_core tolvin_platform Qt6::Widgets)
