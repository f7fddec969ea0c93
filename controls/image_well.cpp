// ImageWell: a sunken well (grey top-left edge, white bottom-right edge, black frame, white
// field) showing the Image picture centred at its own size. No pressed or disabled look; the
// mouse goes to BASIC as MouseDown, MouseDrag and MouseUp.
#include <stddef.h>

#include "core/class_definitions.h"
#include "core/gdi_selection.h"
#include "core/host_services.h"
#include "core/mouse_events.h"

namespace bk {

struct ImageWellData {
    uint32_t reserved0;                   // the plug-in neither reads nor writes it
    PictureDescription imageDescription;  // filled by lockPictureDescription while image is held
    HostPicture image;                    // Image; one object lock and one description lock when not null
};
static_assert(sizeof(ImageWellData) == 24, "the host reserves 24 bytes");
static_assert(offsetof(ImageWellData, imageDescription) == 4, "");
static_assert(offsetof(ImageWellData, imageDescription) + offsetof(PictureDescription, width) == 12,
              "the picture's width lies at offset 12 of the record");
static_assert(offsetof(ImageWellData, imageDescription) + offsetof(PictureDescription, height) == 16,
              "the picture's height lies at offset 16 of the record");
static_assert(offsetof(ImageWellData, image) == 20, "the host reads Image itself at offset 20");

namespace {

ImageWellData* imageWellData(ControlInstance instance) {
    return instanceData<ImageWellData>(instance, &imageWellDefinition);
}

constexpr COLORREF edgeGrey = RGB(153, 153, 153);
// Passed to drawPicturePrimitive; the meaning of the word is the host's.
constexpr int32_t pictureOption = 0;

// Where a picture of `size` pixels starts in a field from `start` to `end`: centred, an odd
// spare pixel to the far side; a picture larger than the field starts at the field's start.
// The size is the host's and may be anything, so the sums are taken in 64 bits and cut to the
// 32 bits GDI takes, or the 16 bits of a Rect16, only where they are handed over.
int64_t pictureStart(int64_t start, int64_t end, int64_t size) {
    const int64_t available = end - start;
    return size > available ? start : start + (available - size) / 2;
}

int32_t gdiCoordinate(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
int16_t rectCoordinate(int64_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

void drawWellPicture(HDC dc, HostPicture image, const PictureDescription& description, const RECT& field,
                     int32_t left, int32_t top) {
    const int64_t width = description.width, height = description.height;
    const int64_t pictureLeft = pictureStart(field.left, field.right, width);
    const int64_t pictureTop = pictureStart(field.top, field.bottom, height);

    // Clip regions are in device coordinates, whose origin the host puts at the control's
    // top-left corner. The clip is the picture's own rectangle, so a picture larger than the
    // field covers the frame rather than being cut at the field.
    const RECT pictureInDevice = {gdiCoordinate(pictureLeft - left), gdiCoordinate(pictureTop - top),
                                  gdiCoordinate(pictureLeft - left + width), gdiCoordinate(pictureTop - top + height)};
    ClipSelection clip(dc);
    clip.clipTo(pictureInDevice);

    Rect16 destination;
    destination.top = rectCoordinate(pictureTop);
    destination.left = rectCoordinate(pictureLeft);
    destination.bottom = rectCoordinate(pictureTop + height);
    destination.right = rectCoordinate(pictureLeft + width);
    drawPicturePrimitive(dc, image, &destination, pictureOption);
    clip.restore();
}

void drawImageWell(HostGraphics graphics, const Rect16* bounds, const ImageWellData* data) {
    HDC dc = KOVAGraphicsDC(graphics);
    const int32_t top = bounds->top, left = bounds->left, bottom = bounds->bottom, right = bounds->right;

    // Grey edge: up the left column, then along the top row, short of the top-right corner.
    HPEN grey = CreatePen(PS_SOLID, 1, edgeGrey);
    Selection pens(dc);
    pens.select(grey);
    MoveToEx(dc, left, bottom - 2, nullptr);
    LineTo(dc, left, top);
    LineTo(dc, right - 2, top);

    // White edge: down the right column, then back along the bottom row, short of the
    // bottom-left corner.
    pens.select(GetStockObject(WHITE_PEN));
    MoveToEx(dc, right - 1, top, nullptr);
    LineTo(dc, right - 1, bottom - 1);
    LineTo(dc, left, bottom - 1);

    pens.restore();
    deleteMade(grey);

    RECT frame;
    SetRect(&frame, left, top, right, bottom);
    InflateRect(&frame, -1, -1);
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT field = frame;
    InflateRect(&field, -1, -1);
    FillRect(dc, &field, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    if (data->image) drawWellPicture(dc, data->image, data->imageDescription, field, left, top);
}

// Gives up the record's hold on its picture: the description lock, then the object lock.
void releaseImage(HostPicture image) {
    if (!image) return;
    unlockPictureDescription(image);
    KOVAUnlockObject(image);
}

EventDefinition imageWellEvents[] = {
    {.declaration = mouseDownDeclaration},
    {.declaration = mouseDragDeclaration},
    {.declaration = mouseUpDeclaration},
};

// The new picture is locked before the old one is released: given the picture it already
// holds, and holding the only reference to it, the well would otherwise let the host free the
// picture and then lock a dead handle. The description lock of the old picture still ends
// before the new one's begins, so the description record is never shared by two locks.
void BK_CDECL setImage(ControlInstance instance, int32_t, uint32_t value) {
    ImageWellData* data = imageWellData(instance);
    HostPicture picture = reinterpret_cast<HostPicture>(value);
    KOVALockObject(picture);
    releaseImage(data->image);
    data->image = picture;
    if (picture) lockPictureDescription(picture, &data->imageDescription);
    KOVAInvalidateControl(instance);
}

void BK_CDECL destruct(ControlInstance instance) {
    ImageWellData* data = imageWellData(instance);
    releaseImage(data->image);
    data->image = nullptr;  // the record no longer holds a lock, so it names no picture
}

void BK_CDECL redraw(ControlInstance instance, HostGraphics graphics) {
    const ImageWellData* data = imageWellData(instance);
    const Rect16 bounds = controlBounds(instance);
    drawImageWell(graphics, &bounds, data);
}

void BK_CDECL redrawSecondary(ControlInstance instance, HostGraphics graphics) { redraw(instance, graphics); }

PropertyDefinition imageWellProperties[] = {
    {.group = "Appearance", .name = "Image", .type = "Picture", .flags = 1, .getter = noRoutine, .setter = setImage,
     .param = offsetof(ImageWellData, image)},
};

ControlBehaviour imageWellBehaviour = {
    .destruct = destruct,
    .redraw = redraw,
    .mouseDown = MouseEventSlots<imageWellEvents>::mouseDown,
    .mouseDrag = MouseEventSlots<imageWellEvents>::mouseDrag,
    .mouseUp = MouseEventSlots<imageWellEvents>::mouseUp,
    .slot10 = ignoreInstance,
    .redrawSecondary = redrawSecondary,
};

}  // namespace

ControlDefinition imageWellDefinition = {
    .version = recordVersion,
    .name = "ImageWell",
    .dataSize = sizeof(ImageWellData),
    .flags = 0x08,
    .paletteIcon1 = 182,
    .paletteIcon2 = 183,
    .defaultWidth = 32,
    .defaultHeight = 32,
    .properties = imageWellProperties,
    .propertyCount = countOf(imageWellProperties),
    .events = imageWellEvents,
    .eventCount = countOf(imageWellEvents),
    .behaviour = &imageWellBehaviour,
};

}  // namespace bk
