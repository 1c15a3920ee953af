// Following the display's size while editing: the video set-up again, the window moved
// with the screen's bottom, the host's rows kept, and the view kept on the cursor.
#pragma once

namespace core {

// Runs at the command loop's key wait once ScreenResized reports a new size. The window's
// bottom keeps its distance from the screen's last row (the front end's bottom row stays
// the bottom row) and its right edge the screen's columns; TopLine stays while the cursor's
// line still shows on a cursor row; the cursor's line and column, the LineBuffer, the block
// and the markers stay as they are; then everything is redrawn.
void FollowScreenSize();

}  // namespace core
