// Interface art: the panel and buttons, buy-menu pictures, small icons, plain shapes and particle puffs.
#include <algorithm>
#include <functional>
#include <map>

#include "art/Draw.h"
#include "art/Palette.h"

namespace art {

namespace {

// One ink for the whole interface: UiMat outlines, the panel's border, the button's ring, the
// keyhole and the final outline of the buy pictures all take it, so a change here shifts them
// together.
constexpr Color kInk = Rgb(34, 28, 22);

Material UiMat(Color c) {
    Material m = MakeMaterial(c, 1.1f);
    m.outline = kInk;
    return m;
}

// Two overlapping rectangles make a cross, and a circle in each corner fills what the cross leaves
// out. The arguments x1 and y1 are far edges, not sizes, and r must be at most half the shorter
// side or the rectangles turn inside out.
Mask RoundRect(int w, int h, float x0, float y0, float x1, float y1, float r) {
    Mask m(w, h);
    m.Rect(x0 + r, y0, x1 - r, y1);
    m.Rect(x0, y0 + r, x1, y1 - r);
    for (V2 c : {V2{x0 + r, y0 + r}, V2{x1 - r, y0 + r}, V2{x0 + r, y1 - r}, V2{x1 - r, y1 - r}})
        m.Circle(c, r);
    return m;
}

// Ten points, 36 degrees apart, switch between the outer radius and the inner one, which is a
// fraction of r. The walk starts at -90 degrees, which is up because y grows downward: centre (16,
// 17) with r = 14 gives a first tip at (16, 3) and a first notch 6.3 from the centre.
std::vector<V2> StarPts(V2 c, float r, float inner = 0.45f) {
    std::vector<V2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + float(i) * kPi / 5;
        float rr = i % 2 ? r * inner : r;
        pts.push_back(c + V2{std::cos(a) * rr, std::sin(a) * rr});
    }
    return pts;
}

// ---- frames ----

Sprite Panel() {
    const int n = 48;
    Sprite s{Canvas(n, n), kPixelsPerUnit, 0.5f, 0.5f, 16};
    Canvas& c = s.canvas;
    // The seed comes from a fixed name and not from a clock, so the parchment keeps the same
    // speckle each time it is drawn.
    Rng rng(HashName("ui/panel"));
    Material wood = UiMat(Rgb(124, 86, 52));
    Mask frame = RoundRect(n, n, 0, 0, n, n, 3);
    c.Paint(frame, wood, Edge::None, 2);
    // The sine runs down the rows and repeats about every 3.7 of them, while the inner sine bends
    // each line along x. The 0.85 threshold keeps roughly the top sixth of the wave, which leaves
    // thin dark streaks. The parchment later covers those in the middle.
    for (int y = 1; y < n - 1; ++y)  // grain
        for (int x = 1; x < n - 1; ++x)
            if (std::sin(float(y) * 1.7f + std::sin(float(x) * 0.2f) * 2) > 0.85f)
                c.Put(x, y, Scale(wood.mid, 0.85f));
    Mask inner(n, n);
    // Mask::Rect takes two corners, so this spans 9 to 39. Canvas::Rect, used for plain fills,
    // takes a width and a height instead.
    inner.Rect(9, 9, n - 9, n - 9);
    for (int y = 9; y < n - 9; ++y)
        for (int x = 9; x < n - 9; ++x) {
            float v = 0.96f + 0.06f * rng.Float();
            c.Put(x, y, Scale(Rgb(226, 208, 166), v));
        }
    c.Ring(inner, Rgb(70, 46, 26));
    for (int i = 9; i < n - 9; ++i) {  // the parchment sits slightly below the frame
        // This has to follow the parchment fill, which would otherwise paint over it. The shared
        // corner (9, 9) ends in the lighter column shade because that Put comes second.
        c.Put(i, 9, Rgb(184, 164, 124));
        c.Put(9, i, Rgb(196, 176, 136));
    }
    Mask outer(n, n);
    outer.Rect(0, 0, n, n);
    for (int i = 0; i < n; ++i) {
        // The frame was painted with Edge::None, so its border is inked here by hand, corner
        // pixels included.
        c.Put(i, 0, kInk), c.Put(i, n - 1, kInk), c.Put(0, i, kInk), c.Put(n - 1, i, kInk);
    }
    // Nail centres lie 4.5 in from the edges, the middle of the 9-pixel wooden frame. With a
    // radius of 1.6 they stay clear of both the border and the parchment.
    for (V2 p : {V2{4.5f, 4.5f}, V2{n - 4.5f, 4.5f}, V2{4.5f, n - 4.5f}, V2{n - 4.5f, n - 4.5f}}) {
        Mask nail(n, n);
        nail.Circle(p, 1.6f);
        c.Paint(nail, UiMat(Rgb(170, 170, 160)), Edge::Full, 1);
    }
    return s;
}

Sprite Button(int state) {  // 0 up, 1 pressed, 2 disabled
    const int w = 64, h = 32;
    Sprite s{Canvas(w, h), kPixelsPerUnit, 0.5f, 0.5f, 10};
    Canvas& c = s.canvas;
    // The body stops one pixel short of the canvas on all sides. The bevel tests further down rely
    // on that margin.
    Mask body = RoundRect(w, h, 1, 1, float(w - 1), float(h - 1), 5);
    Color top = Rgb(164, 152, 102), bottom = Rgb(112, 102, 64);
    // Pressing turns the gradient over: the raised button is lighter at the top, the pressed one
    // lighter at the bottom, so it looks sunk.
    if (state == 1) top = Rgb(104, 96, 60), bottom = Rgb(132, 122, 80);
    if (state == 2) top = Rgb(136, 134, 128), bottom = Rgb(112, 110, 106);
    // The ring goes down before the fill, so the gradient wins wherever the two overlap.
    c.Ring(body, state == 2 ? Rgb(70, 68, 66) : kInk);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (body.At(x, y)) c.Put(x, y, Mix(top, bottom, float(y) / float(h)));
    // Bevel: lit rim on top when raised, a shadowed lip when pushed in.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!body.At(x, y)) continue;
            // A pixel is on the top edge when the body ends within two rows above it, so the rim
            // follows the rounded corners column by column. The || stops at the first miss, and
            // with the one-pixel margin no test reads outside the mask.
            bool topEdge = !body.At(x, y - 1) || !body.At(x, y - 2);
            bool bottomEdge = !body.At(x, y + 1) || !body.At(x, y + 2) || !body.At(x, y + 3);
            if (state != 1 && topEdge) c.Put(x, y, Scale(top, 1.22f));
            // The disabled button keeps the raised bevel, since just state 1 counts as pushed in.
            // The lower lip is three rows deep against two for the lit rim.
            if (state != 1 && bottomEdge) c.Put(x, y, Scale(bottom, 0.7f));
            if (state == 1 && topEdge) c.Put(x, y, Scale(top, 0.7f));
        }
    return s;
}

// ---- buy-menu pictures ----

void Flames(Canvas& c, V2 at, float len, uint64_t seed) {
    // A fixed seed from the caller keeps the flame's shape the same from one drawing to the next.
    Rng rng(seed);
    Mask outer(c.w, c.h), mid(c.w, c.h), core(c.w, c.h);
    for (int i = 0; i < 8; ++i) {
        float t = float(i) / 7.0f;
        // The upward jitter is scaled by t, so the flame starts exactly at the nozzle and wavers
        // more toward its tip. The radius grows from 1.5 to 5.5 over the same eight steps.
        V2 p = at + V2{len * t, -rng.Range(0, 3) * t};
        float r = 1.5f + 4.0f * t;
        outer.Circle(p, r);
        mid.Circle(p + V2{-0.5f, 0.5f}, r * 0.65f);
        // The hot core stops early: t is i / 7, so i = 4 (0.57) still gets a circle and i = 5
        // (0.71) does not.
        if (t < 0.7f) core.Circle(p, r * 0.35f);
    }
    // Painted from the outside in, because each hotter layer lies on top of the cooler one.
    c.Ring(outer, Rgb(120, 32, 14));
    c.Flat(outer, pal::kFlameOuter);
    c.Flat(mid, pal::kFlameMid);
    c.Flat(core, pal::kFlameCore);
}

void FieldGun(Canvas& c) {
    Material metal = UiMat(Rgb(92, 98, 84)), wood = UiMat(pal::kWood);
    Mask trail(c.w, c.h), barrel(c.w, c.h), shield(c.w, c.h), wheel(c.w, c.h), hub(c.w, c.h);
    trail.Capsule({30, 44}, {4, 58}, 2.4f);
    barrel.Capsule({26, 36}, {60, 20}, 2.6f);
    // The thick breech joins the thin tube in one mask, so the two are painted as a single piece
    // with no outline between them.
    barrel.Capsule({22, 38}, {36, 32}, 4.0f);
    shield.Polygon({{30, 22}, {38, 20}, {40, 46}, {32, 48}});
    wheel.Circle({30, 46}, 13);
    Mask inner(c.w, c.h);
    inner.Circle({30, 46}, 10.5f);
    wheel.Subtract(inner);
    hub.Circle({30, 46}, 2.6f);
    // From here the order is back to front: trail, barrel, shield, spokes, rim, hub.
    c.Paint(trail, metal);
    c.Paint(barrel, metal, Edge::Full, 2);
    c.Paint(shield, Darker(metal, 0.9f), Edge::Full, 2);
    for (int k = 0; k < 12; ++k) {
        Mask spoke(c.w, c.h);
        // Twelve spokes stand 30 degrees apart. They reach 11 from the centre, just past the rim's
        // inner radius of 10.5, so the rim painted afterwards hides their ends and the hub hides
        // where they cross.
        spoke.Capsule({30, 46}, V2{30, 46} + Rot(V2{11, 0}, float(k) * kPi / 6), 0.8f);
        c.Paint(spoke, wood, Edge::Full, 0);
    }
    c.Paint(wheel, wood, Edge::Full, 2);
    c.Paint(hub, metal);
}

void GasMask(Canvas& c) {
    Material rubber = UiMat(Rgb(104, 112, 88)), can = UiMat(Rgb(86, 90, 80));
    Mask hood(c.w, c.h), snout(c.w, c.h), filter(c.w, c.h);
    hood.Ellipse({30, 28}, 20, 22);
    snout.Capsule({32, 44}, {36, 52}, 6);
    filter.Rect(28, 50, 44, 62);
    // The can goes first with its ribs, then the snout and the hood, so each part covers the joint
    // of the one behind it.
    c.Paint(filter, can, Edge::Full, 2);
    for (int y = 52; y < 62; y += 3)
        for (int x = 29; x < 43; ++x) c.Put(x, y, can.dark);
    c.Paint(snout, rubber, Edge::Full, 2);
    c.Paint(hood, rubber, Edge::Full, 2);
    for (V2 e : {V2{21, 25}, V2{39, 25}}) {
        Mask rim(c.w, c.h), glass(c.w, c.h);
        rim.Circle(e, 7.5f);
        glass.Circle(e, 5.5f);
        c.Paint(rim, UiMat(Rgb(150, 140, 110)));
        c.Paint(glass, UiMat(Rgb(150, 190, 176)), Edge::None);
        c.Put(int(e.x) - 2, int(e.y) - 2, Rgb(236, 250, 244));
        c.Put(int(e.x) - 1, int(e.y) - 3, Rgb(236, 250, 244));
    }
    Mask cloud(c.w, c.h);  // wisps of gas round the edges
    cloud.Circle({6, 52}, 5);
    cloud.Circle({12, 58}, 5);
    cloud.Circle({56, 54}, 6);
    cloud.Circle({52, 60}, 4);
    // The gas is painted last but must look as if it hangs behind the mask. Taking the coverage
    // after all the mask's parts are down and cutting it out of the cloud leaves just the wisps
    // that stick out.
    Mask under = c.Coverage();
    cloud.Subtract(under);
    c.Paint(cloud, UiMat(Rgb(186, 206, 90)), Edge::Outer);
}

void Bomb(Canvas& c) {
    Mask ring(c.w, c.h), hole(c.w, c.h);
    ring.Circle({32, 34}, 26);
    hole.Circle({32, 34}, 22.5f);
    ring.Subtract(hole);
    // The cross bars are added after the hole is cut, or the cut would erase them inside the ring.
    // The centre is taken out last, to leave a gap where the bars would meet.
    ring.Rect(30, 2, 34, 64);
    ring.Rect(0, 32, 64, 36);
    Mask centre(c.w, c.h);
    centre.Circle({32, 34}, 9);
    ring.Subtract(centre);
    c.Paint(ring, UiMat(Rgb(210, 56, 44)), Edge::Full, 0);
    Material body = UiMat(Rgb(70, 76, 66));
    Mask bomb(c.w, c.h), fins(c.w, c.h);
    // The unit vector d points along the fall, about (0.53, 0.85), and the whole bomb is laid out
    // from it. The tail is 34 back from the nose at (40, 48), near (22, 19), so changing d or the
    // nose moves the body, fins and band together.
    V2 d = Norm(V2{1, 1.6f});
    V2 nose{40, 48}, tail = nose - d * 34;
    bomb.Capsule(nose - d * 6, tail + d * 9, 7.5f);
    bomb.Circle(nose - d * 5, 7.0f);
    V2 side{-d.y, d.x};
    fins.Polygon(
        {tail + side * 7, tail + d * 5 + side * 2, tail + d * 5 - side * 2, tail - side * 7, tail - d * 2});
    c.Paint(fins, Darker(body, 0.85f));
    c.Paint(bomb, body, Edge::Full, 2);
    Mask band(c.w, c.h);
    // The ends are one pixel apart, so this is nearly a disc of radius 8, a little wider than the
    // bomb's 7.5. Intersecting it with the bomb makes the stripe reach both sides without spilling
    // over.
    band.Capsule(nose - d * 15, nose - d * 16, 8.0f);
    band.Intersect(bomb);
    c.Flat(band, Rgb(200, 170, 60));
}

// Kinds are matched by name, and whatever matches no branch gets the bomb picture. That is how
// "oneshot" from BuyKinds is drawn.
Sprite Buy(const std::string& kind) {
    Sprite s{Canvas(64, 64), kPixelsPerUnit, 0.5f, 0.5f, 0};
    Canvas& c = s.canvas;
    if (kind == "rifleman")
        PaintSoldier(c, Xf{26, 63, 1.6f}, "british", "rifleman", "idle", 0);
    else if (kind == "assault")
        PaintSoldier(c, Xf{28, 63, 1.5f}, "german", "assault", "throw", 2);
    else if (kind == "machinegunner")
        PaintSoldier(c, Xf{22, 60, 1.5f}, "british", "machinegunner", "shoot", 0);
    else if (kind == "sentry")
        PaintSoldier(c, Xf{30, 64, 1.42f}, "french", "sentry", "idle", 0);
    else if (kind == "special") {
        PaintSoldier(c, Xf{16, 62, 1.4f}, "german", "flamethrower", "shoot", 0);
        // The flame's start is a fixed canvas position matched to the soldier's place and scale in
        // the line above. Move or resize the soldier and this point has to move too.
        Flames(c, {46, 34}, 16, 5);
    } else if (kind == "tank")
        PaintTank(c, Xf{31, 52, 0.48f}, "british", false, 1);
    else if (kind == "artillery")
        FieldGun(c);
    else if (kind == "gas")
        GasMask(c);
    else
        Bomb(c);
    // Outlining comes last so that it runs round the finished silhouette, flames and gas included.
    c.OutlineAll(kInk);
    return s;
}

// ---- small icons ----

void Speaker(Canvas& c) {
    // The mask size is fixed at 32 by 32 to match the Icon canvas. The box and the cone overlap by
    // one pixel, so they join without a seam.
    Mask m(32, 32);
    m.Rect(4, 12, 10, 20);
    m.Polygon({{9, 12}, {17, 5}, {17, 27}, {9, 20}});
    c.Paint(m, UiMat(Rgb(226, 220, 204)));
}

void Note(Canvas& c) {
    Mask m(32, 32);
    m.Ellipse({9, 24}, 4.2f, 3.2f);
    m.Ellipse({22, 21}, 4.2f, 3.2f);
    m.Rect(11.5f, 6, 13.5f, 24);
    m.Rect(24.5f, 4, 26.5f, 21);
    m.Polygon({{11.5f, 6}, {26.5f, 3}, {26.5f, 8}, {11.5f, 11}});
    c.Paint(m, UiMat(Rgb(226, 220, 204)));
}

void Slash(Canvas& c) {
    Mask m(32, 32);
    m.Capsule({5, 5}, {27, 27}, 2.0f);
    c.Paint(m, UiMat(Rgb(214, 50, 40)));
}

// A name that matches no branch gives back an empty 32 by 32 sprite, so a new entry in IconNames
// needs a branch here as well.
Sprite Icon(const std::string& name) {
    Sprite s{Canvas(32, 32), kPixelsPerUnit, 0.5f, 0.5f, 0};
    Canvas& c = s.canvas;
    if (name == "lock" || name == "unlock") {
        // Open, the shackle stands raised and swung clear of the body's left post.
        const float lift = name == "unlock" ? 5.0f : 0.0f;
        // The shackle is a ring with radii 8 and 5, cut off below y = 14 - lift to leave an arch.
        // Its ends span x 8 to 11 and 21 to 24, the same columns the posts use.
        Mask shackle(32, 32), hole(32, 32), body = RoundRect(32, 32, 6, 13, 26, 29, 2);
        shackle.Circle({16, 13 - lift}, 8);
        hole.Circle({16, 13 - lift}, 5);
        shackle.Subtract(hole);
        Mask lower(32, 32);
        lower.Rect(0, 14 - lift, 32, 32);
        shackle.Subtract(lower);
        if (lift > 0) {
            // The right post grows with the lift, from y = 7 down to 16, while the raised arch
            // ends at y = 9 on the left, four pixels above the body. Posts run three rows into the
            // body, which is painted later and hides their ends.
            shackle.Rect(21, 12 - lift, 24, 16);
        } else {
            shackle.Rect(8, 12, 11, 16);
            shackle.Rect(21, 12, 24, 16);
        }
        c.Paint(shackle, UiMat(Rgb(176, 178, 180)));
        c.Paint(body, UiMat(Rgb(214, 170, 60)), Edge::Full, 2);
        Mask key(32, 32);
        key.Circle({16, 19.5f}, 2);
        key.Rect(15, 20, 17, 25);
        c.Flat(key, kInk);
    } else if (name == "menu_open" || name == "menu_close") {
        // A chevron over three bars: up while the menu of soldier types is open, down while it is shut.
        Mask bars(32, 32), chevron(32, 32);
        for (int i = 0; i < 3; ++i) bars.Rect(6, 16 + 5.0f * i, 26, 19 + 5.0f * i);
        if (name == "menu_open")
            chevron.Polygon({{6, 12}, {16, 3}, {26, 12}, {22, 14}, {16, 8.5f}, {10, 14}});
        else
            chevron.Polygon({{6, 5}, {10, 3}, {16, 8.5f}, {22, 3}, {26, 5}, {16, 14}});
        c.Paint(bars, UiMat(Rgb(226, 220, 204)), Edge::Full, 2);
        c.Paint(chevron, UiMat(Rgb(244, 196, 56)), Edge::Full, 2);
    } else if (name == "attack" || name == "retreat") {
        Mask m(32, 32);
        m.Rect(4, 12, 18, 20);
        m.Polygon({{16, 4}, {29, 16}, {16, 28}});
        // The arrow is drawn once, pointing right, on a scratch canvas. Retreat copies it with
        // column x going to 31 - x, so the tip near x = 29 lands near 2 and the shading is
        // mirrored with it.
        Canvas tmp(32, 32);
        tmp.Paint(m, UiMat(name == "attack" ? Rgb(214, 64, 44) : Rgb(120, 150, 196)), Edge::Full, 2);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) c.Put(name == "attack" ? x : 31 - x, y, tmp.At(x, y));
    } else if (name == "sound_on" || name == "sound_off") {
        Speaker(c);
        if (name == "sound_on") {
            // Each wave is a ring 1.5 thick, and cutting away everything left of x = 20 leaves an
            // arc clear of the speaker's cone, which ends at 17.
            for (float r : {6.0f, 10.5f}) {
                Mask arc(32, 32), in(32, 32), left(32, 32);
                arc.Circle({16, 16}, r + 1.5f);
                in.Circle({16, 16}, r);
                arc.Subtract(in);
                left.Rect(0, 0, 20, 32);
                arc.Subtract(left);
                c.Paint(arc, UiMat(Rgb(226, 220, 204)));
            }
        } else {
            Mask x(32, 32);
            x.Capsule({20, 11}, {28, 21}, 1.5f);
            x.Capsule({28, 11}, {20, 21}, 1.5f);
            c.Paint(x, UiMat(Rgb(214, 50, 40)));
        }
    } else if (name == "music_on" || name == "music_off") {
        Note(c);
        if (name == "music_off") Slash(c);
    } else if (name == "pause") {
        Mask m(32, 32);
        m.Rect(8, 6, 14, 26);
        m.Rect(18, 6, 24, 26);
        c.Paint(m, UiMat(Rgb(226, 220, 204)), Edge::Full, 2);
    } else if (name == "star" || name == "star_empty") {
        Mask m(32, 32);
        // The centre is one pixel low because a star reaches 14 up but just 11.3 down (14 times
        // the cosine of 36 degrees). Spanning 3 to about 28, it looks centred.
        m.Polygon(StarPts({16, 17}, 14));
        if (name == "star") {
            c.Paint(m, UiMat(Rgb(244, 196, 56)), Edge::Full, 2);
        } else {
            c.Ring(m, kInk);
            c.Flat(m, Rgb(200, 190, 160));
            Mask in(32, 32);
            in.Polygon(StarPts({16, 17.5f}, 10));
            c.Flat(in, Rgb(90, 84, 72, 200));
        }
    } else if (name == "like") {
        Mask fist = RoundRect(32, 32, 10, 13, 26, 28, 3), thumb(32, 32), cuff(32, 32);
        thumb.Capsule({14, 14}, {16, 4}, 2.6f);
        cuff.Rect(4, 13, 10, 29);
        c.Paint(cuff, UiMat(Rgb(90, 120, 170)), Edge::Full, 2);
        // Fist and thumb are merged before painting so that no outline cuts between them.
        Mask hand = fist;
        hand.Add(thumb);
        c.Paint(hand, UiMat(pal::kSkin), Edge::Full, 2);
        for (int y = 17; y < 28; y += 4)
            for (int x = 17; x < 26; ++x) c.Put(x, y, Scale(pal::kSkin, 0.72f));
    } else if (name == "video") {
        // A film screen with its play mark: the rewarded-video button.
        Mask screen = RoundRect(32, 32, 3, 6, 29, 26, 3), play(32, 32);
        c.Paint(screen, UiMat(Rgb(70, 96, 130)), Edge::Full, 2);
        play.Polygon({{12, 10}, {23, 16}, {12, 22}});
        c.Paint(play, UiMat(Rgb(244, 196, 56)), Edge::Full, 1);
    } else if (name == "coin") {
        Mask m(32, 32), in(32, 32), st(32, 32);
        m.Circle({16, 16}, 13);
        in.Circle({16, 16}, 10);
        c.Paint(m, UiMat(Rgb(214, 164, 48)), Edge::Full, 2);
        c.Flat(in, Rgb(232, 188, 70));
        st.Polygon(StarPts({16, 16.5f}, 7));
        c.Paint(st, UiMat(Rgb(250, 220, 120)), Edge::None);
        c.Ring(in, Rgb(170, 120, 30));
    }
    return s;
}

// ---- plain shapes and particles ----

using Alpha = std::function<float(float, float)>;  // coverage at a point, in -1..1 across the sprite

// Builds a sprite of one colour whose alpha alone varies, from a function that gives the coverage
// at a point. Both axes run from -1 to 1 whatever the size, so a shape stretches on a sprite that
// is not square.
Sprite Soft(int w, int h, Color col, const Alpha& alpha) {
    Sprite s{Canvas(w, h), kPixelsPerUnit, 0.5f, 0.5f, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = 0;
            for (int k = 0; k < 4; ++k) {
                // Four samples per pixel, in a 2 by 2 grid at the quarter points, smooth the
                // edges. On a 4-pixel width, pixel 0 samples u at -0.875 and -0.625.
                float u = (float(x) + 0.25f + 0.5f * float(k % 2)) / float(w) * 2 - 1;
                float v = (float(y) + 0.25f + 0.5f * float(k / 2)) / float(h) * 2 - 1;
                // Clamping each sample before averaging lets the shape functions run above 1 or
                // below 0 freely, and a far-out sample cannot outweigh its neighbours.
                a += std::clamp(alpha(u, v), 0.0f, 1.0f);
            }
            a *= 0.25f;
            if (a > 0.003f) s.canvas.Put(x, y, WithAlpha(col, int(a * 255.0f + 0.5f)));
        }
    return s;
}

// Takes the full name with its "particle/" prefix, which also seeds the lumps, so flame and fire
// share their code but not their outline. A name that matches nothing falls through to sand.
Sprite Particle(const std::string& name) {
    Rng rng(HashName(name));
    std::vector<float> lumps(16);
    for (float& l : lumps) l = rng.Range(0.75f, 1.0f);
    auto lumpy = [lumps](float u, float v) {
        // Turns the angle into a position on a circle of 16 lumps. Adding 16 keeps it positive (8
        // to 24), so the cast rounds down properly: straight up is -4 + 16 = 12. Both ends, 8 and
        // 24, land on lump 8, and lump 15 blends into lump 0, so the outline closes without a
        // step.
        float a = std::atan2(v, u) / (2 * kPi) * 16 + 16;
        int i = int(a) % 16;
        float t = a - std::floor(a);
        return lumps[size_t(i)] + (lumps[size_t((i + 1) % 16)] - lumps[size_t(i)]) * t;
    };
    if (name == "particle/smoke" || name == "particle/gas") {
        Color col = name == "particle/smoke" ? Rgb(236, 236, 232) : Rgb(206, 226, 120);
        return Soft(32, 32, col, [lumpy](float u, float v) {
            float d = std::sqrt(u * u + v * v) / lumpy(u, v);
            float a = 1 - d * d;
            // The test matters: std::pow of a negative base with a fractional exponent is NaN. One
            // such sample would spoil the sum in Soft and drop the whole pixel, eating into the
            // soft rim.
            return a > 0 ? std::pow(a, 1.4f) * 0.9f : 0.0f;
        });
    }
    if (name == "particle/flash") {  // a muzzle flash: hot core with short rays
        return Soft(16, 16, Rgb(255, 244, 200), [](float u, float v) {
            float d = std::sqrt(u * u + v * v), a = std::atan2(v, u);
            // The cosine of 2.5 times the angle peaks in size every 72 degrees, which makes five
            // rays. The sixth power narrows them, and their reach swings between 0.55 and 1.
            float ray = 0.55f + 0.45f * std::pow(std::abs(std::cos(a * 2.5f)), 6.0f);
            return d < 0.25f ? 1.0f : (ray - d) * 2.5f;
        });
    }
    if (name == "particle/confetti") {
        Sprite s{Canvas(4, 3), kPixelsPerUnit, 0.5f, 0.5f, 0};
        s.canvas.Rect(0, 0, 4, 3, Rgb(255, 255, 255));
        return s;
    }
    if (name == "particle/blood") {
        // The factor 3 keeps the drop solid out to two thirds of its radius and fades it over the
        // last third. Snow and sand work the same way with their own factors.
        return Soft(6, 6, Rgb(150, 20, 18),
                    [](float u, float v) { return (1 - std::sqrt(u * u + v * v)) * 3.0f; });
    }
    if (name == "particle/flame" || name == "particle/fire") {
        Sprite s = Soft(24, 24, Rgb(255, 255, 255), [lumpy](float u, float v) {
            float d = std::sqrt(u * u + v * v) / lumpy(u, v);
            return (1 - d) * 1.6f;
        });
        // The first pass gives just a shape in white. Its alpha is read back as heat: thin edges
        // turn orange, the full middle turns pale yellow, and the alpha itself stays as it was.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                Color p = s.canvas.At(x, y);
                float t = p.a / 255.0f;
                Color q = Mix(Rgb(240, 110, 30), Rgb(255, 240, 170), t);
                s.canvas.Put(x, y, WithAlpha(q, p.a));
            }
        return s;
    }
    if (name == "particle/spark") {
        return Soft(8, 8, Rgb(255, 236, 170), [](float u, float v) {
            float d = std::sqrt(u * u + v * v);
            return d < 0.35f ? 1.0f : (1 - d) * 1.3f;
        });
    }
    if (name == "particle/dirt") {
        Sprite s{Canvas(8, 8), kPixelsPerUnit, 0.5f, 0.5f, 0};
        Mask m(8, 8);
        m.Polygon({{1.5f, 3}, {4, 1}, {7, 2.5f}, {6.5f, 6}, {3, 7}, {1, 5.5f}});
        s.canvas.Paint(m, MakeMaterial(Rgb(104, 80, 56)), Edge::None);
        s.canvas.OutlineAll(Rgb(50, 38, 28));
        return s;
    }
    if (name == "particle/rain") {
        // Across the drop nothing changes. Along it the alpha falls from 0.9 in the middle to 0.1
        // at the ends.
        return Soft(2, 12, Rgb(200, 214, 236),
                    [](float, float v) { return 0.8f * (1 - std::abs(v)) + 0.1f; });
    }
    if (name == "particle/snow") {
        return Soft(6, 6, Rgb(255, 255, 255),
                    [](float u, float v) { return (1 - std::sqrt(u * u + v * v)) * 2.5f; });
    }
    // sand
    return Soft(4, 4, Rgb(222, 196, 140),
                [](float u, float v) { return (1 - std::sqrt(u * u + v * v)) * 3.0f; });
}

const std::vector<std::string>& BuyKinds() {
    static const std::vector<std::string> k = {"rifleman",  "assault", "machinegunner", "special", "tank",
                                               "artillery", "gas",     "sentry",        "oneshot"};
    return k;
}

const std::vector<std::string>& IconNames() {
    static const std::vector<std::string> k = {
        "lock",  "unlock", "attack",     "retreat", "sound_on", "sound_off", "music_on",   "music_off",
        "pause", "star",   "star_empty", "like",    "coin",     "menu_open", "menu_close", "video"};
    return k;
}

}  // namespace

const std::vector<std::string>& UiNames() {
    // The list is built once, on the first call, and lives until the program ends, so callers may
    // keep the reference. Names added here must be ones DrawUi can tell apart, or they come out as
    // sand.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"ui/panel", "ui/button", "ui/button_pressed", "ui/button_disabled"};
        for (const std::string& k : BuyKinds()) n.push_back("ui/buy/" + k);
        for (const std::string& k : IconNames()) n.push_back("ui/icon/" + k);
        for (const std::string& k : WeaponPictureNames()) n.push_back("ui/weapon/" + k);
        n.push_back("ui/weapon/scope");
        n.push_back("ui/white");
        n.push_back("ui/circle");
        for (const char* p : {"smoke", "spark", "dirt", "flame", "gas", "rain", "snow", "sand", "flash",
                              "fire", "confetti", "blood"})
            n.push_back(std::string("particle/") + p);
        return n;
    }();
    return names;
}

Sprite DrawUi(const std::string& name) {
    if (name == "ui/panel") return Panel();
    if (name == "ui/button") return Button(0);
    if (name == "ui/button_pressed") return Button(1);
    if (name == "ui/button_disabled") return Button(2);
    // rfind with position 0 tests just the start of the name. The number given to substr is the
    // length of the prefix (7, 8 and 10), so the two must change together.
    if (name.rfind("ui/buy/", 0) == 0) return Buy(name.substr(7));
    if (name.rfind("ui/icon/", 0) == 0) return Icon(name.substr(8));
    if (name.rfind("ui/weapon/", 0) == 0) return DrawWeaponPicture(name.substr(10));
    if (name == "ui/white") {
        Sprite s{Canvas(4, 4), kPixelsPerUnit, 0.5f, 0.5f, 0};
        s.canvas.Rect(0, 0, 4, 4, Rgb(255, 255, 255));
        return s;
    }
    if (name == "ui/circle") {
        return Soft(64, 64, Rgb(255, 255, 255), [](float u, float v) {
            // One unit is 32 pixels on a 64-pixel sprite, so the factor 32 takes the alpha from 0
            // at the rim to full one pixel further in.
            return (1 - std::sqrt(u * u + v * v)) * 32.0f;  // a one-pixel soft edge
        });
    }
    return Particle(name);
}

}  // namespace art
