// Paints a posed soldier in layers: far limbs, kit, body, head and headgear, weapon, near arm.
#include "art/Figure.h"

#include <algorithm>

namespace art {

namespace {

// The torso's own axes: u runs from the hip up the spine, f points out of the chest.
struct Frame {
    // The hip is the origin; up and fwd are unit vectors in drawing units, so offsets given to
    // operator() keep their length however the torso leans.
    V2 o, up, fwd;
    V2 operator()(float u, float f) const { return o + up * u + fwd * f; }
};

// Turning up clockwise by a quarter gives fwd: an upright spine (0, 1) yields (1, 0), a chest
// facing +x, and mirror negates it. If shoulder and hip coincide, Norm returns zero and the whole
// frame collapses onto the hip.
Frame TorsoFrame(const Pose& p) {
    V2 up = Norm(p.shoulder - p.hip);
    V2 fwd{up.y, -up.x};
    if (p.mirror) fwd = fwd * -1.0f;
    return {p.hip, up, fwd};
}

// The head's axes: x points where the face looks, y to the crown.
struct HeadFrame {
    // c is the head's centre and ang its tilt in radians. mx is 1 or -1 and flips x before the
    // rotation, so one set of headgear coordinates serves figures facing either way.
    V2 c;
    float ang;
    float mx;
    V2 operator()(float x, float y) const { return c + Rot(V2{x * mx, y}, ang); }
};

// Samples n + 1 points along an ellipse in head units and returns them in canvas pixels. With 0 to
// kPi and n = 10 the steps are 18 degrees, running from the face side over the crown to the back.
// Used as a polygon, the straight line joining the two ends becomes the flat lower edge of a
// helmet dome.
std::vector<V2> Arc(const HeadFrame& h, const Xf& xf, float cx, float cy, float rx, float ry, float a0,
                    float a1, int n = 10) {
    std::vector<V2> pts;
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(n);
        pts.push_back(xf(h(cx + rx * std::cos(a), cy + ry * std::sin(a))));
    }
    return pts;
}

std::vector<V2> Poly(const HeadFrame& h, const Xf& xf, std::initializer_list<V2> local) {
    std::vector<V2> pts;
    for (V2 q : local) pts.push_back(xf(h(q.x, q.y)));
    return pts;
}

// Recolours the covered pixels whose x + y + phase is a multiple of period, which makes diagonal
// stripes: period 3 and phase 0 hit (3, 0), (2, 1), (1, 2) and (0, 3). The second modulo keeps the
// remainder non-negative if phase is negative. Period counts canvas pixels, so stripes don't widen
// with the drawing scale, and it must not be zero.
void Hatch(Canvas& c, const Mask& m, Color col, int period, int phase) {
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.At(x, y) && ((x + y + phase) % period + period) % period == 0) c.Put(x, y, col);
}

// Builds one leg from capsules and paints it in three materials. The two legs start from slightly
// different hip points, +0.5 and -0.6, so they don't merge when the feet are together, and the far
// one is darkened to 0.78 to sit back.
void PaintLeg(Canvas& c, const Xf& xf, const Pose& p, bool nearSide, const ArmyLook& look, Kit kit) {
    float shade = nearSide ? 1.0f : 0.78f;
    V2 hip = p.hip + V2{nearSide ? 0.5f : -0.6f, 0};
    V2 foot = nearSide ? p.footN : p.footF;
    float toe = nearSide ? p.toeN : p.toeF;
    // A bend of +1 swings the thigh counter-clockwise off the line from hip to foot, so with the
    // foot below the hip the knee comes out toward +x.
    V2 knee = Joint(hip, foot, kThigh, kShin, +1);
    float s = xf.s;

    Mask trousers(c.w, c.h), wrap(c.w, c.h), boot(c.w, c.h);
    trousers.Capsule(xf(hip), xf(knee), 2.0f * s);
    bool boots = look.legwear == Legwear::Boots;
    // Fraction of the shin, measured down from the knee, where the legwear begins; boots reach
    // higher. The trousers run on 0.1 further, to 0.35 or 0.5, so no gap can open at the seam.
    float wrapFrom = boots ? 0.25f : 0.4f;
    trousers.Capsule(xf(knee), xf(Lerp(knee, foot, wrapFrom + 0.1f)), 1.75f * s);
    wrap.Capsule(xf(Lerp(knee, foot, wrapFrom)), xf(foot), (boots ? 1.7f : 1.5f) * s);
    // Toe is an angle in radians that turns the sole about the foot point. At zero the boot runs
    // from 0.9 behind that point to 2.4 in front of it.
    V2 heel = foot + Rot(V2{-0.9f, -0.4f}, toe), tip = foot + Rot(V2{2.4f, -0.55f}, toe);
    boot.Capsule(xf(heel), xf(tip), 1.15f * s);
    // The coat thickens the thigh from radius 2.0 to 2.3 so that the leg fills out the skirt
    // PaintTorso lays over it.
    if (kit == Kit::Coat) trousers.Capsule(xf(hip), xf(Lerp(hip, knee, 0.9f)), 2.3f * s);

    // The union is taken before the parts are trimmed. Ringing it once avoids dark lines at the
    // knee and ankle, and passing it to Fill as the shape makes the shading follow the leg's outer
    // edge instead of each part's.
    Mask all = trousers;
    all.Add(wrap);
    all.Add(boot);
    Material tm = Darker(MakeMaterial(look.trousers), shade);
    // With boots the shin takes the boot colour, so shin and foot read as one tall boot.
    Material wm = Darker(MakeMaterial(boots ? look.boots : look.legs), shade);
    Material bm = Darker(MakeMaterial(look.boots), shade);
    c.Ring(all, tm.outline);
    // Leaves each pixel to one material, boot over wrap over trousers. The boot has to be taken
    // from the trousers separately, because the wrap has already lost the pixels it shared with
    // the boot.
    wrap.Subtract(boot);
    trousers.Subtract(wrap);
    trousers.Subtract(boot);
    c.Fill(trousers, all, tm);
    c.Fill(wrap, all, wm);
    if (look.legwear == Legwear::Puttees) Hatch(c, wrap, wm.dark, 3, 0);
    c.Fill(boot, all, bm);
}

// PaintTorso uses this for the body and PaintFigure for the sleeves, so a change here keeps the
// coat in one colour.
Color CoatColor(const ArmyLook& look) {
    return Mix(Scale(look.tunic, 0.86f), Rgb(110, 100, 90), 0.35f);
}

// Draws what hangs behind the torso, at negative f. Most heights are measured down from the
// shoulder end, L, so loads stay high on the back if the torso length varies. PaintTorso runs
// later and hides the inner edges: a pack begins at f = -2.4 while the body reaches back to about
// -3.1.
void PaintBackKit(Canvas& c, const Xf& xf, const Pose& p, const ArmyLook& look, Kit kit, Rng& rng) {
    Frame t = TorsoFrame(p);
    auto P = [&](float u, float f) { return xf(t(u, f)); };
    float L = Len(p.shoulder - p.hip);
    float s = xf.s;
    Material web = MakeMaterial(look.webbing);
    switch (kit) {
        case Kit::Pack:
        case Kit::Coat: {
            Mask m(c.w, c.h);
            m.Polygon({P(L - 5.8f, -2.4f), P(L - 0.6f, -2.4f), P(L - 1.0f, -6.0f), P(L - 5.4f, -5.8f)});
            m.Capsule(P(L - 0.4f, -3.0f), P(L - 0.4f, -5.2f), 1.3f * s);  // rolled blanket on top
            c.Paint(m, Darker(web, 0.92f));
            break;
        }
        case Kit::MgPack: {
            Mask m(c.w, c.h);
            m.Polygon({P(L - 6.5f, -2.4f), P(L - 1.0f, -2.4f), P(L - 1.0f, -5.6f), P(L - 6.5f, -5.6f)});
            c.Paint(m, MakeMaterial(Rgb(92, 96, 70)));
            break;
        }
        case Kit::Tanks: {
            // The cylinders overlap, one covering f from about -8.2 to -4.4 and the other -6.2 to
            // -1.8. Painting them separately, rear one first, keeps an outline between the two.
            Mask back(c.w, c.h), front(c.w, c.h);
            back.Capsule(P(1.0f, -6.3f), P(L - 0.5f, -6.3f), 1.9f * s);
            front.Capsule(P(0.5f, -4.0f), P(L - 1.2f, -4.0f), 2.2f * s);
            c.Paint(back, MakeMaterial(Rgb(70, 76, 64)));
            c.Paint(front, MakeMaterial(Rgb(88, 94, 78)));
            Mask valve(c.w, c.h);
            valve.Circle(P(L - 0.2f, -4.2f), 0.9f * s);
            c.Paint(valve, MakeMaterial(pal::kGunMetal));
            break;
        }
        case Kit::Sapper: {
            Mask handle(c.w, c.h), blade(c.w, c.h), bag(c.w, c.h);
            // Spare mines stacked in a frame on the back, the entrenching spade hung beneath.
            handle.Capsule(P(L - 4.0f, -4.9f), P(0.6f, -5.2f), 0.6f * s);
            blade.Polygon(
                {P(1.4f, -3.4f), P(1.4f, -6.6f), P(-2.4f, -6.4f), P(-3.4f, -5.0f), P(-2.4f, -3.6f)});
            c.Paint(handle, MakeMaterial(pal::kWood));
            c.Paint(blade, MakeMaterial(Rgb(110, 114, 108)));
            Material mine = MakeMaterial(Rgb(78, 80, 70));
            // Each slab is 1.8 high on a pitch of 2.2, leaving 0.4 between them. They are painted
            // after the spade, so the top of its handle disappears behind the stack.
            for (int i = 0; i < 3; ++i) {
                Mask disc(c.w, c.h);
                float u = L - 1.0f - 2.2f * float(i);
                disc.Polygon({P(u, -2.6f), P(u, -7.0f), P(u - 1.8f, -7.0f), P(u - 1.8f, -2.6f)});
                c.Paint(disc, mine);
            }
            (void)bag;
            break;
        }
        // Nothing goes on the back for these; PaintTorso draws the cape and the bomb bag because
        // they lie over the body.
        case Kit::Cape:
        case Kit::Bombs:
        case Kit::Bare:
            break;
    }
    (void)rng;
}

// Works outward from the body: belt, pouch, strap, then bedroll, bomb bag or cape, each covering
// what came before. Points are given in the torso frame, so all the kit leans and mirrors with the
// pose.
void PaintTorso(Canvas& c, const Xf& xf, const Pose& p, const ArmyLook& look, Kit kit, Rng& rng) {
    Frame t = TorsoFrame(p);
    auto P = [&](float u, float f) { return xf(t(u, f)); };
    float L = Len(p.shoulder - p.hip);
    float s = xf.s;
    bool coat = kit == Kit::Coat;
    Material cloth = MakeMaterial(coat ? CoatColor(look) : look.tunic);
    Material web = MakeMaterial(look.webbing);

    Mask body(c.w, c.h);
    body.Polygon({P(-1.8f, -3.1f), P(-1.8f, 3.5f), P(L - 1.8f, 3.3f), P(L + 0.5f, 1.8f), P(L + 0.7f, -1.4f),
                  P(L - 1.4f, -3.2f)});
    body.Capsule(P(1.0f, 0.1f), P(L - 0.8f, 0.1f), 3.1f * s);
    if (coat) {
        // The greatcoat skirt hangs to the knees and follows the stride.
        V2 kn = Joint(p.hip + V2{0.5f, 0}, p.footN, kThigh, kShin, +1);
        // These hip offsets, bone lengths and bend repeat the ones in PaintLeg. They must stay
        // equal, or the skirt will follow knees other than those drawn.
        V2 kf = Joint(p.hip + V2{-0.6f, 0}, p.footF, kThigh, kShin, +1);
        // The skirt reaches 1.9 beyond the foremost and rearmost knees, and its hem hangs 1.0
        // below the lower one. Knees at (2, 10) and (-1, 11) give a front of 3.9, a back of -2.9
        // and a hem at 9.
        float front = std::max(kn.x, kf.x) + 1.9f, back = std::min(kn.x, kf.x) - 1.9f;
        float hem = std::min(kn.y, kf.y) - 1.0f;
        // The corners are offsets from the hip in upright axes, not the torso's, so the skirt
        // hangs straight down when the soldier leans. The max and min keep a least width when the
        // knees are close: with the hip at x = 0, a back of -2.9 becomes -3.0.
        body.Polygon({xf(p.hip + V2{-3.4f, 2.0f}), xf(p.hip + V2{3.6f, 2.0f}),
                      xf(V2{std::max(front, p.hip.x + 2.5f), hem}),
                      xf(V2{std::min(back, p.hip.x - 3.0f), hem})});
    }
    c.Paint(body, cloth, Edge::Full, 2);

    // Belt and pouches.
    Mask belt = body;
    // KeepSlab works in canvas pixels, hence the negated y and the limits multiplied by s. At s =
    // 2 on an upright torso it keeps the strip 1.8 to 4.8 pixels above the hip. Cutting it from a
    // copy of the body means the belt can't stick out past the silhouette.
    belt.KeepSlab(P(0, 0), V2{t.up.x, -t.up.y}, (0.9f) * s, (2.4f) * s);
    c.Fill(belt, body, web);
    Mask pouch(c.w, c.h);
    pouch.Polygon({P(0.4f, 1.6f), P(0.4f, 3.9f), P(3.2f, 4.0f), P(3.2f, 1.6f)});
    c.Paint(pouch, web);
    // Cross strap from the far shoulder to the belt.
    Mask strap(c.w, c.h);
    strap.Capsule(P(L - 0.4f, 0.6f), P(2.2f, 2.6f), 0.5f * s);
    // Trims the strap's round ends to the body. It gets a Fill without a Ring, so no outline cuts
    // across the tunic.
    strap.Intersect(body);
    c.Fill(strap, strap, Darker(web, 0.92f));

    if (look.bedroll) {
        Mask roll(c.w, c.h);
        roll.Capsule(P(L - 0.2f, -2.4f), P(1.8f, 3.0f), 1.5f * s);
        Material rm = MakeMaterial(Rgb(120, 108, 92));
        c.Paint(roll, rm);
        Hatch(c, roll, rm.dark, 4, 1);
    }
    if (kit == Kit::Bombs) {
        Mask bag(c.w, c.h);
        bag.Polygon({P(-1.6f, -1.2f), P(2.6f, -1.6f), P(2.8f, 2.2f), P(-1.2f, 2.5f)});
        c.Paint(bag, MakeMaterial(pal::kSandbag));
        Mask sling(c.w, c.h);
        sling.Capsule(P(L - 0.3f, 1.5f), P(2.4f, -0.4f), 0.5f * s);
        sling.Intersect(body);
        c.Fill(sling, sling, MakeMaterial(Scale(pal::kSandbag, 0.8f)));
        if (look.stickGrenade) {
            Mask stick(c.w, c.h), cap(c.w, c.h);
            stick.Capsule(P(1.0f, 3.0f), P(5.0f, 3.8f), 0.5f * s);
            cap.Capsule(P(0.2f, 3.2f), P(-0.6f, 3.4f), 1.1f * s);
            c.Paint(stick, MakeMaterial(pal::kWood));
            c.Paint(cap, MakeMaterial(Rgb(82, 86, 80)));
        }
    }
    if (kit == Kit::Cape) {
        // A scrim cape over the shoulders breaks up the outline, which is the whole point of it.
        Mask cape(c.w, c.h);
        cape.Polygon({P(L + 0.8f, 2.2f), P(L + 1.1f, -1.6f), P(L - 0.6f, -4.2f), P(1.2f, -4.4f),
                      P(-0.4f, -2.6f), P(2.0f, 0.0f), P(L - 2.6f, 1.6f)});
        Material cm = MakeMaterial(Rgb(96, 100, 64));
        c.Paint(cape, cm);
        // About 30% of the cape's pixels are speckled, split evenly between a dark and a light
        // tone. Numbers are drawn just for covered pixels in row order, so the same seed, pose and
        // scale repeat the pattern, while a new draw from rng earlier in the figure, or a changed
        // cape shape, shifts it.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (cape.At(x, y) && rng.Float() < 0.3f)
                    c.Put(x, y, rng.Float() < 0.5f ? Rgb(70, 64, 44) : Rgb(124, 120, 78));
    }
}

// Coordinates are head units around a skull of radius 3.1, so brims sit near y = 0.5 to 1. Hats of
// one material use a single Paint; those with several ring the union and then fill each part,
// which avoids outlines between the pieces.
void PaintHeadgear(Canvas& c, const Xf& xf, const HeadFrame& H, const ArmyLook& look) {
    float s = xf.s;
    Material hm = MakeMaterial(look.helmet);
    Material leather = MakeMaterial(pal::kLeatherBlack);
    switch (look.headgear) {
        case Headgear::Brodie:
        case Headgear::Doughboy: {
            // The Brodie dome is wider and shallower, 3.5 by 2.6 against 3.3 by 3.0. In both, the
            // brim capsule covers the flat underside of the arc at y = 1.
            bool us = look.headgear == Headgear::Doughboy;
            Mask m(c.w, c.h);
            m.Polygon(Arc(H, xf, -0.2f, 1.0f, us ? 3.3f : 3.5f, us ? 3.0f : 2.6f, 0.0f, kPi));
            float back = us ? -4.9f : -5.4f, front = us ? 4.7f : 5.0f;
            m.Capsule(xf(H(back, us ? 0.6f : 0.8f)), xf(H(front, us ? 0.5f : 0.8f)), 0.7f * s);
            c.Paint(m, hm);
            break;
        }
        case Headgear::Adrian:
        case Headgear::AdrianPlain: {
            // The dome tops out at 1.0 + 2.6 = 3.6. The crest reaches 3.7 + 0.8 = 4.5 and so
            // stands clear of it, while the plain version's low ridge stops at 4.0.
            bool crest = look.headgear == Headgear::Adrian;
            Mask m(c.w, c.h);
            m.Polygon(Arc(H, xf, 0.0f, 1.0f, 3.3f, 2.6f, 0.0f, kPi));
            m.Capsule(xf(H(2.6f, 1.1f)), xf(H(4.9f, 0.4f)), 0.6f * s);
            m.Capsule(xf(H(-2.6f, 1.2f)), xf(H(-4.8f, -0.2f)), 0.6f * s);
            if (crest)
                m.Capsule(xf(H(-2.0f, 3.7f)), xf(H(1.6f, 3.7f)), 0.8f * s);
            else
                m.Capsule(xf(H(-1.6f, 3.4f)), xf(H(1.2f, 3.4f)), 0.6f * s);
            c.Paint(m, hm);
            break;
        }
        case Headgear::Furazhka:
        case Headgear::WhiteBandCap: {
            Mask band(c.w, c.h), crown(c.w, c.h), visor(c.w, c.h);
            band.Polygon(Poly(H, xf, {{-3.2f, 0.5f}, {3.0f, 0.5f}, {3.0f, 2.3f}, {-3.2f, 2.3f}}));
            // Ellipse takes no angle, so only the crown's centre follows a tilted head; the oval
            // itself stays level on the canvas.
            crown.Ellipse(xf(H(-0.2f, 2.9f)), 4.0f * s, 1.15f * s);
            visor.Capsule(xf(H(2.4f, 0.6f)), xf(H(4.8f, 0.1f)), 0.6f * s);
            Mask all = band;
            all.Add(crown);
            all.Add(visor);
            c.Ring(all, hm.outline);
            bool white = look.headgear == Headgear::WhiteBandCap;
            c.Fill(crown, all, hm);
            // The crown dips to y = 1.75 and the band rises to 2.3. The band is filled second, so
            // without the subtraction it would cover the crown's lower edge.
            band.Subtract(crown);
            c.Fill(band, all, white ? MakeMaterial(look.trim, 0.5f) : Darker(hm, 0.92f));
            c.Fill(visor, all, leather);
            V2 cock = xf(H(2.4f, 1.4f));
            c.Put(int(cock.x), int(cock.y), white ? pal::kRed : Rgb(230, 140, 40));
            break;
        }
        case Headgear::Budenovka: {
            Mask cloth(c.w, c.h), visor(c.w, c.h);
            cloth.Polygon(Poly(
                H, xf,
                {{-3.6f, 0.4f}, {3.4f, 0.4f}, {2.6f, 3.4f}, {0.6f, 6.4f}, {-0.6f, 6.4f}, {-2.8f, 3.6f}}));
            // The neck flap, hanging down behind the ear to y = -2.6. It joins the same mask as
            // the pointed cap, so no line separates them.
            cloth.Polygon(Poly(H, xf, {{-3.6f, 1.0f}, {-1.6f, 0.8f}, {-1.4f, -2.6f}, {-3.8f, -2.2f}}));
            cloth.Circle(xf(H(0.0f, 6.6f)), 0.8f * s);
            visor.Capsule(xf(H(2.6f, 0.7f)), xf(H(4.4f, 0.6f)), 0.55f * s);
            Mask all = cloth;
            all.Add(visor);
            c.Ring(all, hm.outline);
            c.Fill(cloth, all, hm);
            c.Fill(visor, all, Darker(hm, 0.8f));
            // The cloth star on the front.
            V2 st = xf(H(1.3f, 2.6f));
            // The star is a plus sign whose arm length is the scale rounded to whole pixels, at
            // least 1. A scale of 2 gives arms of 2 and a cross 5 pixels wide. The darker centre
            // is left out at length 1, where it would take up too much of a 3 pixel cross.
            int sx = int(st.x), sy = int(st.y);
            int r = std::max(1, int(s + 0.5f));
            for (int k = -r; k <= r; ++k) {
                c.Put(sx + k, sy, look.trim);
                c.Put(sx, sy + k, look.trim);
            }
            if (r > 1) c.Put(sx, sy, Scale(look.trim, 0.8f));
            break;
        }
        case Headgear::Stahlhelm: {
            Mask m(c.w, c.h);
            // The points go from the visor tip over the crown to the flared neck guard at the
            // back, then return along the underside.
            m.Polygon(Poly(H, xf,
                           {{4.5f, 0.3f},
                            {3.5f, 1.1f},
                            {3.3f, 2.6f},
                            {2.0f, 3.9f},
                            {0.0f, 4.5f},
                            {-2.2f, 4.1f},
                            {-3.6f, 3.0f},
                            {-4.1f, 1.2f},
                            {-4.9f, -1.6f},
                            {-3.4f, -1.9f},
                            {-2.4f, 0.1f},
                            {2.6f, 0.5f}}));
            c.Paint(m, hm, Edge::Full, 2);
            Mask lug(c.w, c.h);
            lug.Circle(xf(H(-0.8f, 1.9f)), 0.6f * s);
            c.Flat(lug, hm.dark);
            break;
        }
        case Headgear::Kabalak: {
            Mask m(c.w, c.h);
            m.Ellipse(xf(H(-0.3f, 2.0f)), 3.9f * s, 2.5f * s);
            m.Polygon(Poly(H, xf, {{-3.8f, 1.4f}, {-1.8f, 1.2f}, {-2.2f, -2.2f}, {-4.0f, -1.8f}}));
            c.Paint(m, hm);
            Hatch(c, m, hm.dark, 3, 2);
            break;
        }
        case Headgear::Feldkappe: {
            Mask m(c.w, c.h), visor(c.w, c.h);
            m.Polygon(Poly(H, xf, {{-3.3f, 0.5f}, {3.1f, 0.5f}, {3.2f, 3.9f}, {0.4f, 4.0f}, {-3.3f, 3.3f}}));
            visor.Capsule(xf(H(2.7f, 0.6f)), xf(H(4.6f, 0.3f)), 0.55f * s);
            Mask all = m;
            all.Add(visor);
            c.Ring(all, hm.outline);
            c.Fill(m, all, hm);
            c.Fill(visor, all, leather);
            Mask flap = m;
            flap.KeepSlab(xf(H(0, 1.4f)), Norm(xf(H(0, 0)) - xf(H(0, 1))), -0.5f * s, 0.5f * s);
            c.Flat(flap, hm.dark);
            V2 b = xf(H(2.2f, 2.6f));
            c.Put(int(b.x), int(b.y), look.trim);
            break;
        }
    }
}

// Paints neck and skull, then single-pixel features, then the gas mask, and the headgear last so
// that it sits on top of all of them.
void PaintHead(Canvas& c, const Xf& xf, const Pose& p, const ArmyLook& look) {
    float s = xf.s;
    HeadFrame H{p.head, p.headAng, p.mirror ? -1.0f : 1.0f};
    Material skin = MakeMaterial(look.skin);
    Mask neck(c.w, c.h), head(c.w, c.h);
    Frame t = TorsoFrame(p);
    // The neck runs from a torso point to a head point, so it bridges the two frames whatever the
    // lean or tilt.
    neck.Capsule(xf(t(Len(p.shoulder - p.hip) - 0.5f, 0.6f)), xf(H(-0.4f, -1.6f)), 1.4f * s);
    head.Circle(xf(H(0, 0)), 3.1f * s);
    head.Capsule(xf(H(2.6f, -0.2f)), xf(H(3.3f, -0.7f)), 0.75f * s);  // nose
    head.Capsule(xf(H(1.0f, -2.4f)), xf(H(2.2f, -2.2f)), 0.9f * s);   // jaw
    Mask all = neck;
    all.Add(head);
    c.Ring(all, skin.outline);
    // The head isn't cut out of the neck, so the neck has to be filled first for the jaw to cover
    // it.
    c.Fill(neck, all, Darker(skin, 0.85f));
    c.Fill(head, all, skin);
    // Eye and ear.
    V2 eye = xf(H(1.7f, 0.3f));
    // Eye and ear are one pixel at any scale. They go on after the fills, which would otherwise
    // paint over them.
    c.Put(int(eye.x), int(eye.y), Rgb(40, 28, 24));
    V2 ear = xf(H(-0.9f, -0.2f));
    c.Put(int(ear.x), int(ear.y), skin.dark);
    // Two dark pixels below the nose for the listed looks. The match is on the id text, so a
    // renamed or added army goes without until it is listed here.
    if (look.id == "french" || look.id == "russian" || look.id == "ottoman" || look.id == "whitearmy") {
        V2 m = xf(H(2.3f, -1.2f));
        c.Put(int(m.x), int(m.y), Rgb(70, 46, 30));
        c.Put(int(m.x) + 1, int(m.y), Rgb(70, 46, 30));
    }
    // The rubber circle, radius 3.0 around (0.6, -0.2), covers the eye, ear and lip pixels already
    // drawn, so the face needs no separate masked version.
    if (p.gasMask) {
        Mask rubber(c.w, c.h), glass(c.w, c.h);
        rubber.Circle(xf(H(0.6f, -0.2f)), 3.0f * s);
        rubber.Capsule(xf(H(1.8f, -1.2f)), xf(H(3.6f, -2.2f)), 1.2f * s);
        Material rm = MakeMaterial(Rgb(96, 100, 84));
        c.Ring(rubber, rm.outline);
        c.Fill(rubber, rubber, rm);
        glass.Circle(xf(H(1.9f, 0.6f)), 0.9f * s);
        c.Flat(glass, Rgb(150, 170, 160));
        Mask can(c.w, c.h);
        can.Circle(xf(H(3.8f, -2.4f)), 0.9f * s);
        c.Paint(can, MakeMaterial(pal::kGunMetal));
    }
    PaintHeadgear(c, xf, H, look);
}

}  // namespace

// Takes shoulder and hand in drawing units and finds the elbow with Joint, where the sign of bend
// picks the side it goes to. If the hand is out of reach the fist is still drawn where asked and
// the forearm stretches to meet it.
void PaintArm(Canvas& c, const Xf& xf, V2 shoulder, V2 hand, float bend, const Material& sleeve,
              const Material& skin, bool mitt) {
    V2 elbow = Joint(shoulder, hand, kUpperArm, kForearm, bend);
    float s = xf.s;
    Mask arm(c.w, c.h), fist(c.w, c.h);
    arm.Capsule(xf(shoulder), xf(elbow), 1.6f * s);
    arm.Capsule(xf(elbow), xf(Lerp(elbow, hand, 0.78f)), 1.4f * s);
    fist.Circle(xf(hand), (mitt ? 1.35f : 1.2f) * s);
    Mask all = arm;
    all.Add(fist);
    c.Ring(all, sleeve.outline);
    // Where they overlap the sleeve wins, which forms a cuff over the wrist.
    fist.Subtract(arm);
    c.Fill(arm, all, sleeve);
    c.Fill(fist, all, skin);
}

// Distance along the gun at which the supporting hand rests. The values match the shapes in
// PaintGun: the carbine's fore-end stops at 9.5, so 6.5 lies on wood, and the flamer's front
// handle starts at 8.0.
float SupportGrip(Gun g) {
    switch (g) {
        case Gun::Carbine:
            return 6.5f;
        case Gun::MG:
            return 8.5f;
        case Gun::Flamer:
            return 8.0f;
        default:
            return 8.0f;
    }
}

// Overwrites both hands from the gun's position, so call it once the gun and support are set in
// the pose. The far hand goes to the grip and the near hand to the support point; a support of
// zero or less selects the gun's default.
void HoldGun(Pose& p) {
    p.handF = GunPoint(p, 0.2f, -0.9f);
    p.handN = GunPoint(p, p.support > 0 ? p.support : SupportGrip(p.gun), -0.7f);
}

// Arm roots are set in the torso frame to follow its lean and mirroring. For a torso 10 long the
// near arm starts at height 8.6, and the far arm at 9.0 and a little further back, so the pair
// show some depth.
V2 NearShoulder(const Pose& p) {
    Frame t = TorsoFrame(p);
    return t(Len(p.shoulder - p.hip) - 1.4f, 0.2f);
}
V2 FarShoulder(const Pose& p) {
    Frame t = TorsoFrame(p);
    return t(Len(p.shoulder - p.hip) - 1.0f, -0.9f);
}

// Places the middle joint of a two-bone limb by the law of cosines. For bones of 5 and 5 and a
// target 6 away, cosA is (25 + 36 - 25) / 60 = 0.6, so the joint lies 3 along the line and 4 to
// the side. Bend scales the angle: +1 is counter-clockwise, -1 the other side, 0 on the line
// itself.
V2 Joint(V2 a, V2 t, float l1, float l2, float bend) {
    V2 d = t - a;
    // The upper limit stops an unreachable target just short of a straight limb; the lower one
    // prevents division by zero when both ends meet.
    float dist = std::clamp(Len(d), 0.01f, l1 + l2 - 0.01f);
    float cosA = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist);
    // With unequal bones a very near target can't form a triangle: lengths 5 and 3 at distance 1
    // give a cosine of 1.7. Clamping it turns that into an angle of 0, where acos would return
    // NaN.
    float ang = std::acos(std::clamp(cosA, -1.0f, 1.0f));
    return a + Rot(Norm(d), bend * ang) * l1;
}

// Sorts the gun's parts into four masks by material, then outlines and fills them together. In
// GunPoint's coordinates u runs toward the muzzle and v across the barrel, so the shapes follow
// the pose's aim.
void PaintGun(Canvas& c, const Xf& xf, const Pose& p, const ArmyLook& look) {
    if (p.gun == Gun::None) return;
    float s = xf.s;
    auto P = [&](float u, float v) { return xf(GunPoint(p, u, v)); };
    Mask wood(c.w, c.h), metal(c.w, c.h), steel(c.w, c.h), dark(c.w, c.h);
    Material woodM = MakeMaterial(pal::kWood), metalM = MakeMaterial(pal::kGunMetal, 0.8f);
    Material steelM = MakeMaterial(pal::kSteel, 0.6f), darkM = MakeMaterial(Rgb(46, 48, 50));
    switch (p.gun) {
        case Gun::Rifle:
        case Gun::Carbine:
        case Gun::Scoped: {
            // The barrel's end, from which the fore-end and blade are placed. At 17 the steel
            // blade reaches u = 23; the scoped rifle has a sight tube in its place.
            float len = p.gun == Gun::Carbine ? 12.5f : 17.0f;
            wood.Polygon({P(-7.5f, 0.7f), P(-1.0f, 0.6f), P(0.6f, 0.2f), P(0.6f, -0.9f), P(-1.2f, -1.0f),
                          P(-7.5f, -2.1f)});
            wood.Polygon({P(0.4f, 0.7f), P(len - 3.0f, 0.6f), P(len - 3.0f, -0.5f), P(0.4f, -0.8f)});
            metal.Capsule(P(-0.2f, 0.95f), P(len, 0.95f), 0.55f * s);
            metal.Capsule(P(0.0f, 1.1f), P(0.6f, 1.8f), 0.45f * s);  // bolt
            if (p.gun == Gun::Scoped) {
                dark.Capsule(P(0.8f, 2.3f), P(7.5f, 2.3f), 0.8f * s);
            } else {
                steel.Capsule(P(len - 0.5f, 0.5f), P(len + 6.0f, 0.5f), 0.5f * s);
            }
            break;
        }
        case Gun::MG: {
            // The stickGrenade flag also selects the thrown grenade and the bomber's kit, so
            // changing it for an army alters all of these.
            bool jacket = look.stickGrenade;  // the central powers' water-jacketed gun
            wood.Polygon({P(-7.0f, 0.8f), P(-1.0f, 1.0f), P(-1.0f, -0.8f), P(-7.0f, -1.9f)});
            metal.Polygon({P(-1.2f, 1.3f), P(3.2f, 1.3f), P(3.2f, -1.1f), P(-1.2f, -1.1f)});
            metal.Capsule(P(0.2f, -1.0f), P(-0.4f, -2.6f), 0.6f * s);  // grip
            dark.Capsule(P(3.0f, 0.3f), P(jacket ? 13.5f : 14.5f, 0.3f), (jacket ? 1.6f : 1.45f) * s);
            metal.Capsule(P(14.0f, 0.3f), P(18.0f, 0.3f), 0.55f * s);
            if (jacket) {
                metal.Polygon(
                    {P(-0.6f, -1.0f), P(2.6f, -1.0f), P(2.4f, -3.6f), P(-0.4f, -3.6f)});  // belt box
            } else {
                dark.Capsule(P(0.0f, 2.5f), P(4.4f, 2.5f), 1.0f * s);  // pan magazine
            }
            metal.Capsule(P(12.5f, -0.8f), P(9.0f, -1.3f), 0.45f * s);  // folded bipod
            break;
        }
        case Gun::Flamer: {
            metal.Capsule(P(-2.5f, 0.0f), P(13.0f, 0.0f), 0.75f * s);
            dark.Capsule(P(12.6f, 0.1f), P(14.6f, 0.3f), 1.0f * s);
            wood.Capsule(P(-0.4f, -0.4f), P(-0.8f, -2.2f), 0.6f * s);
            wood.Capsule(P(8.0f, -0.4f), P(7.6f, -1.8f), 0.55f * s);
            break;
        }
        case Gun::None:
            break;
    }
    Mask all = wood;
    all.Add(metal);
    all.Add(steel);
    all.Add(dark);
    c.Ring(all, pal::kOutline);
    // The masks may overlap and aren't trimmed, so fill order decides: dark parts cover metal, and
    // steel covers everything else.
    c.Fill(wood, all, woodM);
    c.Fill(metal, all, metalM);
    c.Fill(dark, all, darkM);
    c.Fill(steel, all, steelM);
    if (p.gun == Gun::MG && look.stickGrenade) {
        // Puts single dark pixels along the jacket at u = 4.5, 6.7, 8.9 and 11.1; the next, 13.3,
        // is past the limit. They must follow the fills or be painted over.
        for (float u = 4.5f; u < 13.0f; u += 2.2f) {
            V2 h = P(u, 0.3f);
            c.Put(int(h.x), int(h.y), Rgb(24, 24, 26));
        }
    }
    // The flame sits just beyond the nozzle, whose rounded end reaches about u = 15.6. Flat gives
    // it neither outline nor shading, so it looks like light.
    if (p.pilotFlame) {
        V2 tip = P(15.8f, 0.4f);
        Mask f(c.w, c.h);
        f.Circle(tip, 1.1f * s);
        c.Flat(f, pal::kFlameMid);
        c.Put(int(tip.x), int(tip.y), pal::kFlameCore);
    }
}

// The hand is the origin and ang turns the item about it. The stick grenade and shell use that
// rotation; the egg grenade and mine are placed by plain offsets and ignore ang.
void PaintHeld(Canvas& c, const Xf& xf, V2 at, Held what, float ang, const ArmyLook& look) {
    float s = xf.s;
    auto P = [&](float u, float v) { return xf(at + Rot(V2{u, v}, ang)); };
    switch (what) {
        case Held::Grenade: {
            if (look.stickGrenade) {
                Mask stick(c.w, c.h), head(c.w, c.h);
                stick.Capsule(P(-1.0f, 0), P(3.0f, 0), 0.55f * s);
                head.Capsule(P(3.2f, 0), P(4.6f, 0), 1.2f * s);
                Mask all = stick;
                all.Add(head);
                c.Ring(all, pal::kOutline);
                c.Fill(stick, all, MakeMaterial(pal::kWood));
                c.Fill(head, all, MakeMaterial(Rgb(90, 96, 86)));
            } else {
                Mask egg(c.w, c.h);
                egg.Ellipse(xf(at + V2{0.2f, 0.9f}), 1.3f * s, 1.6f * s);
                c.Paint(egg, MakeMaterial(Rgb(86, 92, 62)));
            }
            break;
        }
        case Held::Mine: {
            Mask disc(c.w, c.h);
            disc.Ellipse(xf(at + V2{0.8f, 0.2f}), 3.3f * s, 1.5f * s);
            c.Paint(disc, MakeMaterial(Rgb(78, 80, 70)));
            V2 k = xf(at + V2{0.6f, 1.4f});
            c.Put(int(k.x), int(k.y), pal::kGunMetal);
            break;
        }
        case Held::Shell: {
            Mask body(c.w, c.h), fins(c.w, c.h);
            body.Capsule(P(0.0f, 0), P(3.4f, 0), 1.1f * s);
            fins.Polygon({P(-0.5f, 1.2f), P(-2.0f, 1.4f), P(-2.0f, -1.4f), P(-0.5f, -1.2f)});
            Mask all = body;
            all.Add(fins);
            c.Ring(all, pal::kOutline);
            // Fins first, since the shell's rounded tail overlaps them and should lie on top.
            c.Fill(fins, all, MakeMaterial(pal::kGunMetal));
            c.Fill(body, all, MakeMaterial(Rgb(104, 100, 70)));
            break;
        }
        case Held::None:
            break;
    }
}

// Paints from back to front, so the order of calls is the depth order: far limbs, back kit, near
// leg, torso, head, gun, near arm, held item. Moving a call changes what hides what.
void PaintFigure(Canvas& c, const Xf& xf, const Pose& p, const ArmyLook& look, Kit kit, uint64_t seed) {
    Rng rng(seed);
    bool coat = kit == Kit::Coat;
    Material sleeve = MakeMaterial(coat ? CoatColor(look) : look.tunic);
    Material skin = MakeMaterial(look.skin);
    // The gun is drawn once at most. Normally it goes over the body but under the near arm, so
    // that hand closes around it; with gunBehind it is painted before everything else.
    bool twoHanded = p.gun != Gun::None && !p.gunBehind;

    if (p.gunBehind) PaintGun(c, xf, p, look);
    // Darkening by 0.78 matches the far leg in PaintLeg, so both far limbs recede equally.
    PaintArm(c, xf, FarShoulder(p), p.handF, p.bendF, Darker(sleeve, 0.78f), Darker(skin, 0.85f), false);
    PaintLeg(c, xf, p, false, look, kit);
    PaintBackKit(c, xf, p, look, kit, rng);
    PaintLeg(c, xf, p, true, look, kit);
    PaintTorso(c, xf, p, look, kit, rng);
    PaintHead(c, xf, p, look);
    if (twoHanded) PaintGun(c, xf, p, look);
    PaintArm(c, xf, NearShoulder(p), p.handN, p.bendN, sleeve, skin, false);
    // Drawn after the near arm, so the item lies over the fist that holds it.
    if (p.held != Held::None) PaintHeld(c, xf, p.handN, p.held, p.heldAng, look);
}

}  // namespace art
