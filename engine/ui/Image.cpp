/*
 * Turns the image's state into triangles in a DrawList, without changing the component while
 * drawing. Populate resolves the colour and rejects invisible cases, sends bordered sliced sprites
 * to a nine-patch builder, and takes the rest through an aspect fit and a fill crop to a plain
 * quad or a radial fan. The builders work in the element's local rectangle, where y grows upwards,
 * and move points through ctx.world last. Texture v grows downwards, so each builder flips it.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::SetGradient(Color bottom, Color top) {
    gradient_ = true;
    gradientBottom_ = bottom;
    gradientTop_ = top;
}

// Reading creates nothing: an image without a material reports 1.
float Image::materialAlpha() const {
    return material() ? material()->Alpha() : 1.0f;
}

void Image::SetMaterialAlpha(float alpha) {
    if (!material())
        SetMaterial(std::make_shared<Material>("image"));
    material()->SetAlpha(alpha);
}

void Image::Populate(const DrawContext& ctx, DrawList& list) {
    Color c = FinalColor(ctx);
    if (c.a <= 0.0f)
        return;
    Rect r = ctx.rect;
    // Later steps divide by the width and height, in the aspect test and in AddRadial, so an empty
    // rectangle must stop here.
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    // A sliced image with no sprite or an empty border falls through and is drawn as a simple one.
    // This branch returns before the aspect fit, so preserveAspect has no effect on nine-patches.
    if (type_ == Type::Sliced && sprite_ && !sprite_->Border().Empty()) {
        AddSliced(ctx, list, c);
        return;
    }
    if (preserveAspect_ && sprite_ && sprite_->Width() > 0 && sprite_->Height() > 0) {
        float aspect = static_cast<float>(sprite_->Width()) / static_cast<float>(sprite_->Height());
        // A 200x100 sprite has aspect 2. In a 300x100 rectangle (3) the width becomes 200 and x
        // moves by 50; in a 100x100 one (1) the height becomes 50 and y moves by 25.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    Rect uv(0, 0, 1, 1);  // v grows downwards in the texture; uv.y is the top
    // The crop comes after the aspect fit, so fillAmount is a fraction of the fitted picture, not
    // of the whole element.
    if (type_ == Type::Filled) {
        if (fillAmount_ <= 0.0f)
            return;
        switch (fillMethod_) {
            case FillMethod::Horizontal: {
                // Rectangle and uv are cut by the same fraction, so the picture is uncovered
                // rather than squeezed. Reversed at 0.25 on a width of 200: w is 50, x moves by
                // 150 and u runs from 0.75 to 1.
                float w = r.width * fillAmount_;
                if (fillReversed_) {
                    r.x += r.width - w;
                    uv.x = 1.0f - fillAmount_;
                }
                r.width = w;
                uv.width = fillAmount_;
                break;
            }
            case FillMethod::Vertical: {
                float h = r.height * fillAmount_;
                // Filling from the bottom keeps the lower texture rows, which have the larger v:
                // at 0.25, v runs from 0.75 to 1. Reversed, the rectangle moves up instead and v
                // starts at 0.
                if (fillReversed_) {
                    r.y += r.height - h;
                } else {
                    uv.y = 1.0f - fillAmount_;
                }
                r.height = h;
                uv.height = fillAmount_;
                break;
            }
            case FillMethod::Radial360:
                // A full turn covers the whole rectangle, so it leaves the switch and becomes a
                // plain quad.
                if (fillAmount_ < 1.0f) {
                    AddRadial(ctx, list, r, c);
                    return;
                }
                break;
        }
    }
    AddSimple(ctx, list, r, uv, c);
}

void Image::AddSimple(const DrawContext& ctx, DrawList& list, Rect r, Rect uv, Color c) const {
    // Order is bottom left, top left, top right, bottom right; the uvs, vertex colours and indices
    // below rely on it.
    Vector2 corners[4] = {ctx.world.MultiplyPoint2({r.xMin(), r.yMin()}),
                          ctx.world.MultiplyPoint2({r.xMin(), r.yMax()}),
                          ctx.world.MultiplyPoint2({r.xMax(), r.yMax()}),
                          ctx.world.MultiplyPoint2({r.xMax(), r.yMin()})};
    Vector2 uvs[4] = {{uv.x, uv.y + uv.height},
                      {uv.x, uv.y},
                      {uv.x + uv.width, uv.y},
                      {uv.x + uv.width, uv.y + uv.height}};
    if (!gradient_) {
        list.AddQuad(sprite_.get(), Blend(), corners, uvs, c, ctx.clip);
        return;
    }
    // The gradient is measured over the whole element, not the cropped r. Filled from the bottom
    // to 0.5, the upper edge gets t = 0.5, the halfway colour, instead of the full top colour.
    const Rect full = ctx.rect;
    auto at = [&](float y) {
        float t = full.height > 0 ? (y - full.yMin()) / full.height : 0.0f;
        return c * Color::Lerp(gradientBottom_, gradientTop_, t);
    };
    UIVertex v[4] = {{corners[0], uvs[0], at(r.yMin())},
                     {corners[1], uvs[1], at(r.yMax())},
                     {corners[2], uvs[2], at(r.yMax())},
                     {corners[3], uvs[3], at(r.yMin())}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(sprite_.get(), Blend(), v, 4, idx, 6, ctx.clip);
}

void Image::AddSliced(const DrawContext& ctx, DrawList& list, Color c) const {
    const Rect r = ctx.rect;
    const SpriteBorder& b = sprite_->Border();
    // Dividing by the multiplier enlarges the borders: at 100 pixels per unit and a multiplier of
    // 2, ppu is 50 and a 20 pixel border takes 0.4 units instead of 0.2.
    const float ppu = sprite_->PixelsPerUnit() / pixelsPerUnitMultiplier_;
    float l = b.left / ppu, rt = b.right / ppu, bt = b.bottom / ppu, tp = b.top / ppu;
    // Borders larger than the rectangle shrink together.
    if (l + rt > r.width && l + rt > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and leave no
        // middle column.
        float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (bt + tp > r.height && bt + tp > 0) {
        float k = r.height / (bt + tp);
        bt *= k;
        tp *= k;
    }
    // With no known size, the texture is taken to be its borders plus a two pixel middle, so the
    // uv divisions below still have a divisor.
    const float sw =
        sprite_->Width() > 0 ? static_cast<float>(sprite_->Width()) : b.left + b.right + 2;
    const float sh =
        sprite_->Height() > 0 ? static_cast<float>(sprite_->Height()) : b.bottom + b.top + 2;
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bt, r.yMax() - tp, r.yMax()};
    // The uv cuts use the unshrunk pixel borders, so shrunken corners show their whole artwork at
    // a smaller size.
    const float us[4] = {0.0f, b.left / sw, 1.0f - b.right / sw, 1.0f};
    const float vs[4] = {1.0f, 1.0f - b.bottom / sh, b.top / sh, 0.0f};
    auto colourAt = [&](float y) {
        if (!gradient_)
            return c;
        const float t = r.height > 0 ? (y - r.yMin()) / r.height : 0.0f;
        return c * Color::Lerp(gradientBottom_, gradientTop_, t);
    };
    // A 4x4 grid stored row by row from the bottom, shared by the nine patches; 54 is nine patches
    // of six indices.
    UIVertex v[16];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i)
            v[j * 4 + i] = {
                ctx.world.MultiplyPoint2({xs[i], ys[j]}), {us[i], vs[j]}, colourAt(ys[j])};
    }
    uint32_t idx[54];
    size_t n = 0;
    // Only an opaque colour (even, or an opaque gradient) has its centre filled plainly: the
    // fill reaches a pixel into the border patches, so that no seam opens where the backend
    // rounds the two differently, and over their opaque inner edge an opaque fill of the same
    // colour changes nothing. A see-through colour keeps the textured centre.
    const float seam = ctx.scale > 0.0f ? 1.0f / ctx.scale : 1.0f;
    const bool opaque =
        c.a >= 1.0f && (!gradient_ || (gradientBottom_.a >= 1.0f && gradientTop_.a >= 1.0f));
    // The centre must be wider and taller than two seams, and each border thicker than one, so the
    // enlarged fill cannot reach past a border patch. At scale 2 a seam is 0.5 units.
    const bool plainCentre = b.solidCentre && opaque && xs[2] - xs[1] > 2.0f * seam &&
                             ys[2] - ys[1] > 2.0f * seam && l > seam && rt > seam && bt > seam &&
                             tp > seam;
    for (uint32_t j = 0; j < 3; ++j) {
        for (uint32_t i = 0; i < 3; ++i) {
            // Absent borders, or a middle squeezed away above, leave patches without area.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f)
                continue;
            if ((plainCentre || b.clearCentre) && i == 1 && j == 1)
                continue;
            // Lower left, lower right, upper right and upper left; for the centre patch these are
            // 5, 6, 10 and 9.
            uint32_t a = j * 4 + i, bb = a + 1, cc = a + 5, d = a + 4;
            const uint32_t q[6] = {a, d, cc, a, cc, bb};
            for (uint32_t k : q)
                idx[n++] = k;
        }
    }
    list.AddTriangles(sprite_.get(), Blend(), v, 16, idx, n, ctx.clip);
    // Added after the patches so that it covers their inner edge. Its colours are taken at the
    // enlarged y values, which keeps a gradient in line with the patches beneath.
    if (plainCentre) {
        const float x0 = xs[1] - seam, x1 = xs[2] + seam, y0 = ys[1] - seam, y1 = ys[2] + seam;
        const UIVertex centre[4] = {{ctx.world.MultiplyPoint2({x0, y0}), {}, colourAt(y0)},
                                    {ctx.world.MultiplyPoint2({x0, y1}), {}, colourAt(y1)},
                                    {ctx.world.MultiplyPoint2({x1, y1}), {}, colourAt(y1)},
                                    {ctx.world.MultiplyPoint2({x1, y0}), {}, colourAt(y0)}};
        const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        list.AddTriangles(nullptr, Blend(), centre, 4, quad, 6, ctx.clip);
    }
}

void Image::AddRadial(const DrawContext& ctx, DrawList& list, Rect r, Color c) const {
    // A fan from the centre, starting at the top and going clockwise (anticlockwise when
    // reversed), as far as fillAmount of a full turn.
    constexpr int kSegments = 72;
    // Steps follow the amount: 0.5 gives 36 and a sliver still gets 1. The amount is below 1 here,
    // so 72 is the most, and the arrays hold the centre plus steps + 1 rim points.
    const int steps = std::max(1, static_cast<int>(std::ceil(kSegments * fillAmount_)));
    const Vector2 centre = r.center();
    const float radius = std::max(r.width, r.height);  // reaches past the corners; clamped below
    UIVertex v[kSegments + 2];
    uint32_t idx[kSegments * 3];
    auto vertexAt = [&](Vector2 p) {
        Vector2 uv{(p.x - r.xMin()) / r.width, 1.0f - (p.y - r.yMin()) / r.height};
        return UIVertex{ctx.world.MultiplyPoint2(p), uv, c};
    };
    v[0] = vertexAt(centre);
    for (int i = 0; i <= steps; ++i) {
        float a =
            2.0f * Mathf::kPi * fillAmount_ * static_cast<float>(i) / static_cast<float>(steps);
        // Angle 0 points straight up because sine drives x and cosine y; negating x turns the
        // sweep anticlockwise.
        float dx = std::sin(a) * (fillReversed_ ? -1.0f : 1.0f), dy = std::cos(a);
        // Walk out from the centre to the rectangle's edge along the direction.
        float tx = dx != 0.0f ? (r.width * 0.5f) / std::fabs(dx) : radius;
        float ty = dy != 0.0f ? (r.height * 0.5f) / std::fabs(dy) : radius;
        // The nearer edge wins. In a 200x100 rectangle at 45 degrees, tx is about 141 and ty about
        // 71, so the point lies on the top edge. For a zero component, radius exceeds half of
        // either side and leaves the choice to the other axis.
        float t = std::min(tx, ty);
        v[i + 1] = vertexAt({centre.x + dx * t, centre.y + dy * t});
    }
    for (int i = 0; i < steps; ++i) {
        idx[i * 3] = 0;
        idx[i * 3 + 1] = static_cast<uint32_t>(i + 1);
        idx[i * 3 + 2] = static_cast<uint32_t>(i + 2);
    }
    list.AddTriangles(sprite_.get(), Blend(), v, static_cast<size_t>(steps) + 2, idx,
                      static_cast<size_t>(steps) * 3, ctx.clip);
}

}  // namespace engine
