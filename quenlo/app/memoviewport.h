#pragma once
// MemoViewPort: the camera from which a memo's model was looked at. Nineteen values: the
// projection direction, the point looked at, the up direction, the eye, the centre on screen
// (two values and one unused), the extent (width, height, depth) and the twist. Every value
// starts at 0; a viewport whose directions are zero or parallel is not a camera (IsUsable).
struct MemoViewPort {
    double projX = 0.0, projY = 0.0, projZ = 0.0;
    double atX = 0.0, atY = 0.0, atZ = 0.0;
    double upX = 0.0, upY = 0.0, upZ = 0.0;
    double eyeX = 0.0, eyeY = 0.0, eyeZ = 0.0;
    double centerX = 0.0, centerY = 0.0;
    double unused = 0.0;
    double sizeX = 0.0, sizeY = 0.0, sizeZ = 0.0;
    double twist = 0.0;

    // True when the projection and up directions are non-zero and not parallel, so that a
    // camera can be set from them.
    bool IsUsable() const;
    // The camera scale (the shorter side of the view: its height in a wide window, its width in
    // a tall one) that shows the whole recorded extent (width sizeX, height sizeY) in a window
    // of `aspect` (width / height): the recorded one in a window of the recorded shape, more
    // when the window is narrower or flatter than the recorded view was. A side that is not positive asks for nothing; 0 when
    // neither asks or the aspect is not positive.
    double ScaleShowing(double aspect) const;
};
