#pragma once
// The style that paints the owner-drawn command items of every XJMENU popup
// (caption, accelerator column, check mark, the item's 16-pixel toolbar image).
// nullptr keeps the application's style.
class QStyle;

QStyle* xjMenuStyle();
