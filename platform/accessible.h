#pragma once

// What the program's own controls tell assistive technologies (screen
// readers, through AT-SPI on Linux): a label is text, or a link when it
// reacts to clicks; an image is a picture, or a button that can be pressed
// when it reacts to clicks; shapes only decorate and are left out of the
// controls a window lists. What a control is for comes from its accessible
// name and description, which the windows set; neither changes a pixel.
namespace tombola {

// Installs the descriptions once; the controls call it as they are made.
void describeControlsToAssistiveTechnologies();

} // namespace tombola
