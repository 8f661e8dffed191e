// Tanks, lorries and concrete bunkers, with their wrecked and battered states.
#include <algorithm>

#include "art/Draw.h"
#include "art/Palette.h"

namespace art {

namespace {

// Maps points from vehicle units, where y grows upward from the ground, to canvas pixels, where y
// grows downward. Whatever takes the result, such as Polygon or Rivets, therefore works in pixels.
std::vector<V2> L(const Xf& xf, std::initializer_list<V2> pts) {
    std::vector<V2> r;
    for (V2 p : pts) r.push_back(xf(p));
    return r;
}

enum class TankShape { Rhomboid, Box, Light };

// An army not named here falls through to Rhomboid, so "british", "american" and "redarmy" share
// that hull, and so does a misspelt name.
TankShape ShapeOf(const std::string& army) {
    if (army == "german" || army == "austrian" || army == "ottoman") return TankShape::Box;
    if (army == "french" || army == "italian") return TankShape::Light;
    return TankShape::Rhomboid;
}

// Starts from the army's tunic colour, so a change to the uniform also repaints its tanks and
// lorries.
Color PaintOf(const std::string& army) {
    const ArmyLook& a = Army(army);
    return Mix(Scale(a.tunic, 0.85f), Rgb(96, 96, 84), 0.3f);
}

// Burns a finished vehicle: soot over the paint, rust in patches, holes punched through.
void Wreck(Canvas& c, Rng& rng, int holes) {
    // Taken before any pixel changes; the holes below are placed and clipped by this silhouette.
    Mask cover = c.Coverage();
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            Color p = c.At(x, y);
            // Empty pixels are skipped before any number is drawn, so the random sequence, and
            // with it the place of the holes, depends on the shape of the vehicle.
            if (p.a == 0) continue;
            // Keeps between 45 and 65 percent of the paint's brightness, drawn anew per pixel,
            // which gives the grain. About one pixel in 25 is then replaced outright by rust.
            float soot = 0.45f + 0.2f * rng.Float();
            Color q = Mix(Scale(p, soot), Rgb(70, 40, 24), 0.25f);
            if (rng.Float() < 0.04f) q = Rgb(110, 58, 30);
            c.Put(x, y, q);
        }
    // Candidate hole centres are pixels with the vehicle still present three pixels above and
    // below, which keeps holes off thin parts such as a gun barrel and off the upper and lower
    // edges.
    std::vector<V2> spots;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (cover.At(x, y) && cover.At(x, y - 3) && cover.At(x, y + 3))
                spots.push_back({x + 0.5f, y + 0.5f});
    // The empty test also guards the modulo below against a division by zero. The same spot can be
    // picked twice, so the holes may overlap and fewer may show than were asked for.
    for (int i = 0; i < holes && !spots.empty(); ++i) {
        V2 at = spots[rng.Next() % spots.size()];
        Mask hole(c.w, c.h);
        float r = rng.Range(1.5f, 3.2f);
        hole.Ellipse(at, r * 1.2f, r);
        // Four half-size circles around the centre make the edge ragged. The braces fix the order
        // of the draws, x before y.
        for (int k = 0; k < 4; ++k) hole.Circle(at + V2{rng.Range(-r, r), rng.Range(-r, r)}, r * 0.5f);
        // The lobes can reach past the silhouette; clipping keeps the dark paint from spilling
        // onto the empty background.
        hole.Intersect(cover);
        c.Ring(hole, Rgb(30, 24, 20));
        c.Flat(hole, Rgb(12, 10, 9));
    }
}

// Walks the closed outline, the modulo joining the last point to the first. Both poly and step are
// in canvas pixels, and step must be above zero or the inner loop would not end.
void Rivets(Canvas& c, const std::vector<V2>& poly, float step, Color col) {
    for (size_t i = 0; i < poly.size(); ++i) {
        V2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float len = Len(b - a);
        // Starts half a step in, so corners stay free: an edge 10 long with step 4 gets rivets at
        // 2 and 6. An edge of zero length gets none, so t / len never divides by zero.
        for (float t = step * 0.5f; t < len; t += step) {
            V2 p = Lerp(a, b, t / len);
            c.Put(int(p.x), int(p.y), col);
        }
    }
}

// Darkens each fourth canvas column inside the mask. The columns belong to the canvas, not the
// vehicle, so the spacing stays 4 pixels at any scale.
void TrackHatch(Canvas& c, const Mask& track, Color col) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (track.At(x, y) && x % 4 == 0) c.Put(x, y, col);
}

// The black cross is the white one drawn in by one pixel on each side, whatever the size. With r =
// 5 the white arms are 4.5 wide and the black 2.5; r must stay above about 2.3 for the black arms
// to keep any width.
void PaintCross(Canvas& c, V2 at, float r) {
    Mask white(c.w, c.h), black(c.w, c.h);
    white.Rect(at.x - r, at.y - r * 0.45f, at.x + r, at.y + r * 0.45f);
    white.Rect(at.x - r * 0.45f, at.y - r, at.x + r * 0.45f, at.y + r);
    black.Rect(at.x - r + 1, at.y - r * 0.45f + 1, at.x + r - 1, at.y + r * 0.45f - 1);
    black.Rect(at.x - r * 0.45f + 1, at.y - r + 1, at.x + r * 0.45f - 1, at.y + r - 1);
    c.Flat(white, Rgb(230, 228, 220));
    c.Flat(black, Rgb(24, 22, 22));
}

void PaintStar(Canvas& c, V2 at, float r, Color col) {
    std::vector<V2> pts;
    // Ten points 36 degrees apart, alternating between the full radius and 0.42 of it, starting
    // straight up on the canvas. With r = 5 the inner corners lie 2.1 from the centre.
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + float(i) * kPi / 5;
        float rr = i % 2 ? r * 0.42f : r;
        pts.push_back(at + V2{std::cos(a) * rr, std::sin(a) * rr});
    }
    Mask m(c.w, c.h);
    m.Polygon(pts);
    c.Flat(m, col);
}

}  // namespace

// Builds one of three hulls by painting masks from back to front, so the order of the Paint calls
// decides what hides what. Sizes that do not pass through xf are multiplied by s to follow the
// scale. With wreck set, the last step burns each painted pixel of the canvas, not just the tank,
// so the canvas should hold nothing else by then.
void PaintTank(Canvas& c, const Xf& xf, const std::string& army, bool wreck, uint64_t seed) {
    Rng rng(seed);
    Material paint = MakeMaterial(PaintOf(army));
    Material track = MakeMaterial(Rgb(62, 58, 52));
    Material metal = MakeMaterial(pal::kGunMetal);
    float s = xf.s;
    TankShape shape = ShapeOf(army);
    V2 badge{0, 0};
    float badgeR = 5.0f;
    if (shape == TankShape::Rhomboid) {
        Mask hull(c.w, c.h), panel(c.w, c.h), spon(c.w, c.h), cab(c.w, c.h), beam(c.w, c.h), gun(c.w, c.h);
        // The hull is painted in the track material and the smaller panel laid over it in army
        // paint; what stays visible round the panel, 6 units at the top and 7 at the bottom, reads
        // as the track.
        hull.Polygon(L(xf, {{-58, 22}, {-50, 2}, {38, 2}, {62, 26}, {54, 36}, {-50, 36}, {-60, 30}}));
        std::vector<V2> inner =
            L(xf, {{-50, 22}, {-45, 9}, {35, 9}, {51, 26}, {47, 30}, {-46, 30}, {-52, 27}});
        panel.Polygon(inner);
        cab.Polygon(L(xf, {{20, 35}, {38, 35}, {36, 42}, {22, 42}}));
        // Rect wants canvas corners, so one xf call supplies each x and another each y, with the
        // larger height first because canvas y runs down. For a wreck the mask stays empty and its
        // Paint call adds nothing.
        if (!wreck) beam.Rect(xf(V2{-42, 41}).x, xf(V2{0, 41}).y, xf(V2{-12, 0}).x, xf(V2{0, 37}).y);
        spon.Polygon(L(xf, {{-8, 9}, {14, 9}, {19, 15}, {15, 25}, {-8, 25}}));
        // Radians; the negative angle lowers the muzzle. At -0.35 the 13-unit barrel ends about
        // 4.5 units below its root.
        float droop = wreck ? -0.35f : 0.0f;
        gun.Capsule(xf(V2{18, 18}), xf(V2{18, 18} + Rot(V2{13, 0}, droop)), 1.3f * s);
        c.Paint(cab, paint);
        c.Paint(beam, MakeMaterial(pal::kWood));
        c.Paint(hull, track, Edge::Full, 2);
        // Must come before the panel, which covers the hatching everywhere but on the rim.
        TrackHatch(c, hull, track.dark);
        c.Paint(panel, paint, Edge::Full, 2);
        Rivets(c, inner, 4.0f * s, paint.light);
        c.Paint(gun, metal);
        c.Paint(spon, Darker(paint, 1.06f), Edge::Full, 2);
        // Covers the joint where the barrel leaves the sponson, at the drooped angle as well as
        // the level one.
        Mask mantlet(c.w, c.h);
        mantlet.Circle(xf(V2{17, 18}), 2.6f * s);
        c.Paint(mantlet, metal);
        Mask slit(c.w, c.h);
        slit.Rect(xf(V2{26, 0}).x, xf(V2{0, 40}).y, xf(V2{34, 0}).x, xf(V2{0, 39}).y);
        c.Flat(slit, Rgb(20, 18, 16));
        if (army == "british" && !wreck) {
            // White-red-white recognition bands on the front horn.
            for (int i = 0; i < 3; ++i) {
                Mask band(c.w, c.h);
                float x0 = 40.0f + 3.0f * float(i);
                band.Polygon(L(xf, {{x0, 12 + 3.0f * i}, {x0 + 3, 15 + 3.0f * i}, {x0 + 3, 27}, {x0, 28}}));
                // The bands start below the sloping front edge and are trimmed to it here: at x =
                // 40 the band begins at height 12, while the panel begins at about 14.3.
                band.Intersect(panel);
                c.Flat(band, i == 1 ? pal::kRed : Rgb(226, 222, 210));
            }
        }
        // In vehicle units, well behind the sponson, which begins at x = -8. The badge itself is
        // painted after the three branches.
        badge = {-28, 18};
    } else if (shape == TankShape::Box) {
        Mask hull(c.w, c.h), tracks(c.w, c.h), cab(c.w, c.h), gun(c.w, c.h);
        tracks.Polygon(L(xf, {{-50, 1}, {48, 1}, {52, 8}, {-54, 8}}));
        std::vector<V2> box =
            L(xf, {{-54, 10}, {-48, 24}, {-42, 33}, {44, 33}, {50, 24}, {55, 10}, {48, 6}, {-48, 6}});
        hull.Polygon(box);
        cab.Polygon(L(xf, {{-10, 32}, {14, 32}, {12, 41}, {-8, 41}}));
        float droop = wreck ? -0.4f : 0.0f;
        gun.Capsule(xf(V2{52, 20}), xf(V2{52, 20} + Rot(V2{10, 0}, droop)), 1.4f * s);
        c.Paint(tracks, track);
        // Nine wheels from x = -44 to 44. Their tops reach 7.3 while the hull's underside is at 6,
        // so the hull, painted later, hides the upper part of each.
        for (int i = 0; i < 9; ++i) {
            Mask wheel(c.w, c.h);
            wheel.Circle(xf(V2{-44.0f + 11.0f * i, 4.5f}), 2.8f * s);
            c.Paint(wheel, Darker(track, 0.8f));
        }
        c.Paint(gun, metal);
        c.Paint(cab, paint);
        c.Paint(hull, paint, Edge::Full, 2);
        Rivets(c, box, 4.0f * s, paint.light);
        // A copy, cut to a band 4 units deep starting at height 14, so the skirt keeps the hull's
        // slanted ends. It comes after the rivets and covers those inside the band.
        Mask skirt = hull;
        skirt.KeepSlab(xf(V2{0, 14}), V2{0, 1}, 0, 4.0f * s);
        c.Flat(skirt, paint.dark);
        for (float x : {-34.0f, 2.0f, 30.0f}) {
            Mask port(c.w, c.h);
            port.Circle(xf(V2{x, 24}), 1.2f * s);
            c.Flat(port, Rgb(20, 18, 16));
        }
        Mask slit(c.w, c.h);
        slit.Rect(xf(V2{-4, 0}).x, xf(V2{0, 38}).y, xf(V2{10, 0}).x, xf(V2{0, 37}).y);
        c.Flat(slit, Rgb(20, 18, 16));
        badge = {-16, 20};
    } else {
        Mask frame(c.w, c.h), body(c.w, c.h), turret(c.w, c.h), gun(c.w, c.h), idler(c.w, c.h),
            tail(c.w, c.h);
        frame.Polygon(L(xf, {{-36, 2}, {26, 2}, {34, 8}, {34, 18}, {-34, 18}, {-40, 10}}));
        idler.Circle(xf(V2{30, 11}), 8.5f * s);
        tail.Polygon(L(xf, {{-36, 6}, {-52, 3}, {-52, 6}, {-36, 12}}));
        body.Polygon(L(xf, {{-32, 16}, {22, 16}, {30, 20}, {24, 26}, {-30, 26}}));
        std::vector<V2> tur = L(xf, {{-8, 25}, {12, 25}, {13, 33}, {8, 38}, {-4, 38}, {-9, 33}});
        turret.Polygon(tur);
        float droop = wreck ? -0.45f : 0.0f;
        gun.Capsule(xf(V2{12, 31}), xf(V2{12, 31} + Rot(V2{12, 0}, droop)), 1.2f * s);
        c.Paint(tail, track);
        c.Paint(frame, track, Edge::Full, 2);
        c.Paint(idler, track);
        TrackHatch(c, frame, track.dark);
        for (int i = 0; i < 5; ++i) {
            Mask wheel(c.w, c.h);
            wheel.Circle(xf(V2{-28.0f + 11.0f * i, 6.0f}), 2.4f * s);
            c.Paint(wheel, Darker(track, 0.8f));
        }
        c.Paint(body, paint, Edge::Full, 2);
        // Painted between body and turret, so that the turret hides the root of the barrel.
        c.Paint(gun, metal);
        c.Paint(turret, paint, Edge::Full, 2);
        Rivets(c, tur, 3.0f * s, paint.light);
        Mask cupola(c.w, c.h);
        cupola.Ellipse(xf(V2{2, 39}), 3.5f * s, 1.6f * s);
        c.Paint(cupola, paint);
        // Wavy camouflage patches.
        for (int i = 0; i < 7; ++i) {
            Mask patch(c.w, c.h);
            // Braces evaluate left to right, so x is drawn before y. The radii get named locals
            // because C++ leaves the order of function arguments open, and another order would
            // change the picture.
            V2 at{rng.Range(-30, 26), rng.Range(17, 36)};
            // Drawn one by one, last argument first: the order in which this art was first made.
            const float ry = rng.Range(1.5f, 3) * s;
            const float rx = rng.Range(3, 6) * s;
            patch.Ellipse(xf(at), rx, ry);
            Mask hullAll = body;
            // Body and turret together limit the patches, which keeps the camouflage off tracks,
            // wheels and the free length of the gun.
            hullAll.Add(turret);
            patch.Intersect(hullAll);
            c.Flat(patch, i % 2 ? Scale(paint.mid, 0.7f) : Mix(paint.mid, Rgb(150, 120, 70), 0.5f));
        }
        badge = {-16, 21};
        // The body is just 10 units high, from 16 to 26. Centred at 21, a radius of 3.5 spans 17.5
        // to 24.5 and fits, where the usual 5 would touch both edges.
        badgeR = 3.5f;
    }
    // Wrecks carry no badge, and an army without a branch here, such as "british", gets none
    // either.
    if (!wreck) {
        V2 b = xf(badge);
        float r = badgeR * s;
        if (army == "german" || army == "austrian") {
            PaintCross(c, b, r);
        } else if (army == "redarmy") {
            PaintStar(c, b, r, pal::kRed);
        } else if (army == "american") {
            PaintStar(c, b, r, Rgb(230, 228, 220));
        } else if (army == "ottoman") {
            Mask cres(c.w, c.h), cut(c.w, c.h);
            cres.Circle(b, r);
            // The smaller disc is shifted right and cut away, leaving a crescent open to the
            // right. With r = 5 the cut runs from -1.75 to 6.25 about the centre, so the left side
            // stays 3.25 thick.
            cut.Circle(b + V2{r * 0.45f, 0}, r * 0.8f);
            cres.Subtract(cut);
            c.Flat(cres, Rgb(230, 228, 220));
        } else if (army == "french" || army == "italian" || army == "russian" || army == "whitearmy") {
            Mask ring(c.w, c.h), mid(c.w, c.h), core(c.w, c.h);
            ring.Circle(b, r);
            mid.Circle(b, r * 0.66f);
            core.Circle(b, r * 0.33f);
            bool fr = army == "french";
            // These are three full discs, not rings, so they must go from largest to smallest.
            // From the outside in, French is red, light, blue; Italian green, light, red; the two
            // Russian armies light, blue, red.
            c.Flat(ring, army == "italian" ? Rgb(40, 120, 60) : (fr ? pal::kRed : Rgb(220, 220, 214)));
            c.Flat(mid, army == "russian" || army == "whitearmy" ? Rgb(40, 70, 160) : Rgb(230, 228, 220));
            c.Flat(core, fr ? Rgb(40, 70, 160) : pal::kRed);
        }
    }
    // Last, so that soot falls on the finished picture. It continues the same random sequence, so
    // another draw in the camouflage loop would also move the holes of a wrecked light tank.
    if (wreck) Wreck(c, rng, 7);
}

Sprite DrawTank(const std::string& army, bool wreck) {
    // The origin is the middle of the bottom edge, which leaves 64 units to each side and 48
    // upward. The box tank's gun already reaches 52 + 10 + 1.4 = 63.4, so there is hardly room for
    // a longer one.
    Sprite s{Canvas(128, 48), kPixelsPerUnit, 0.5f, 0.0f, 0};
    // The seed leaves out wreck, so a light tank's camouflage patches lie in the same places
    // before and after it is knocked out.
    PaintTank(s.canvas, Xf{64, 48, 1}, army, wreck, HashName("tank/" + army));
    return s;
}

Sprite DrawTruck(const std::string& army, bool wreck) {
    Sprite s{Canvas(104, 48), kPixelsPerUnit, 0.5f, 0.0f, 0};
    Canvas& c = s.canvas;
    // The scale is fixed at 1, and several radii below are plain pixels; they would have to be
    // multiplied by the scale if it changed.
    Xf xf{52, 48, 1};
    // Used by Wreck alone: an intact lorry takes no random numbers and differs between armies just
    // in colour.
    Rng rng(HashName("truck/" + army));
    Material paint = MakeMaterial(PaintOf(army));
    Material tilt = MakeMaterial(Mix(Army(army).tunic, pal::kSandbag, 0.45f));
    Material rubber = MakeMaterial(Rgb(44, 42, 40));
    Material metal = MakeMaterial(pal::kGunMetal);

    Mask chassis(c.w, c.h), bed(c.w, c.h), cover(c.w, c.h), cab(c.w, c.h), bonnet(c.w, c.h), roof(c.w, c.h);
    chassis.Rect(xf(V2{-46, 0}).x, xf(V2{0, 12}).y, xf(V2{46, 0}).x, xf(V2{0, 9}).y);
    bed.Rect(xf(V2{-48, 0}).x, xf(V2{0, 19}).y, xf(V2{14, 0}).x, xf(V2{0, 11}).y);
    cab.Polygon(L(xf, {{16, 11}, {32, 11}, {32, 24}, {28, 30}, {16, 30}}));
    roof.Rect(xf(V2{14, 0}).x, xf(V2{0, 32}).y, xf(V2{32, 0}).x, xf(V2{0, 30}).y);
    bonnet.Polygon(L(xf, {{32, 11}, {48, 11}, {48, 22}, {32, 24}}));
    c.Paint(chassis, metal);
    // Cover or hoops go on before the bed, whose top edge at 19 hides their lower ends at 18.
    if (!wreck) {
        cover.Polygon(L(xf, {{-47, 18}, {13, 18}, {13, 32}, {10, 36}, {-44, 36}, {-47, 32}}));
        c.Paint(cover, tilt, Edge::Full, 2);
        for (float x : {-33.0f, -17.0f, -1.0f}) {  // hoops under the canvas
            Mask seam(c.w, c.h);
            seam.Rect(xf(V2{x, 0}).x, xf(V2{0, 36}).y, xf(V2{x + 1, 0}).x, xf(V2{0, 18}).y);
            seam.Intersect(cover);
            c.Flat(seam, tilt.dark);
        }
    } else {
        for (float x : {-44.0f, -28.0f, -12.0f, 4.0f}) {
            Mask hoop(c.w, c.h);
            // The hoops lose height toward the tail and each leans one unit forward: the one at x
            // = -44 ends at 27.6, the one at x = 4 at 31.6.
            hoop.Capsule(xf(V2{x, 18}), xf(V2{x + 1, 32 - std::abs(x) * 0.1f}), 0.5f);
            c.Paint(hoop, metal);
        }
    }
    c.Paint(bed, MakeMaterial(pal::kWood), Edge::Full, 1);
    for (float x = -44; x < 14; x += 8) {
        Mask plank(c.w, c.h);
        plank.Rect(xf(V2{x, 0}).x, xf(V2{0, 19}).y, xf(V2{x + 1, 0}).x, xf(V2{0, 11}).y);
        c.Flat(plank, Scale(pal::kWood, 0.7f));
    }
    c.Paint(roof, paint);
    c.Paint(cab, paint, Edge::Full, 2);
    c.Paint(bonnet, paint, Edge::Full, 2);
    Mask window(c.w, c.h), grille(c.w, c.h);
    window.Polygon(L(xf, {{24, 20}, {31, 20}, {31, 24}, {28, 28}, {24, 28}}));
    c.Flat(window, wreck ? Rgb(20, 18, 16) : Rgb(120, 140, 150));
    grille.Rect(xf(V2{46, 0}).x, xf(V2{0, 21}).y, xf(V2{48, 0}).x, xf(V2{0, 12}).y);
    c.Flat(grille, Rgb(40, 38, 36));
    // Four single dark pixels, at x = 35, 38, 41 and 44, stand for the louvres.
    for (float x = 35; x < 46; x += 3) c.Put(int(xf(V2{x, 0}).x), int(xf(V2{0, 18}).y), paint.dark);
    Mask lamp(c.w, c.h);
    lamp.Circle(xf(V2{44, 24}), 1.4f);
    c.Paint(lamp, MakeMaterial(Rgb(180, 170, 120)));
    // Spoked wheels; the rear pair doubled.
    auto wheel = [&](V2 at, float r, bool broken) {
        if (broken) return;
        Mask tyre(c.w, c.h), hub(c.w, c.h);
        tyre.Circle(xf(at), r);
        hub.Circle(xf(at), r * 0.62f);
        c.Paint(tyre, rubber);
        c.Flat(hub, Scale(paint.mid, 0.8f));
        for (int k = 0; k < 6; ++k) {
            Mask spoke(c.w, c.h);
            // Six spokes 60 degrees apart, turned by 0.3 radians so that none lies level. At 0.6
            // of the radius they end just inside the hub disc of 0.62.
            spoke.Capsule(xf(at), xf(at + Rot(V2{r * 0.6f, 0}, float(k) * kPi / 3 + 0.3f)), 0.5f);
            c.Flat(spoke, paint.light);
        }
        Mask cap(c.w, c.h);
        cap.Circle(xf(at), 1.3f);
        c.Flat(cap, metal.mid);
    };
    wheel({-28, 7}, 7.0f, false);
    // In a wreck the second rear wheel is the one missing; the other two stay.
    wheel({-13, 7}, 7.0f, wreck);
    wheel({36, 7}, 6.5f, false);
    if (wreck) Wreck(c, rng, 6);
    return s;
}

Sprite DrawBunker(const std::string& army, int damage, bool wreck) {
    Sprite s{Canvas(96, 48), kPixelsPerUnit, 0.5f, 0.0f, 0};
    Canvas& c = s.canvas;
    Xf xf{48, 48, 1};
    // Each damage level and the wreck get a seed of their own, so marks do not stay in place from
    // one level to the next. Damage 2 adds 62 to the army's hash, and its wreck 69.
    Rng rng(HashName("bunker/" + army) + uint64_t(damage) * 31 + (wreck ? 7 : 0));
    Color tone = Mix(pal::kConcrete, Army(army).helmet, 0.18f);
    Material con = MakeMaterial(tone);
    Material earth = MakeMaterial(Rgb(104, 84, 60));
    // The ruin is a separate picture that returns early. Here damage changes nothing but the seed,
    // and so the way the slabs fall.
    if (wreck) {
        // Slabs tumbled in a heap with rods of reinforcing bar sticking out.
        Mask heap(c.w, c.h);
        heap.Polygon(L(xf, {{-44, 0}, {44, 0}, {38, 8}, {20, 14}, {2, 12}, {-16, 17}, {-34, 10}}));
        c.Paint(heap, earth, Edge::Full, 2);
        for (int i = 0; i < 9; ++i) {
            Mask slab(c.w, c.h);
            V2 at{rng.Range(-36, 36), rng.Range(2, 12)};
            float a = rng.Range(-0.6f, 0.6f), w = rng.Range(5, 11), h = rng.Range(3, 6);
            // The half factor makes w and h full sizes: w = 8 and h = 4 give corners at 4 and 2
            // from the centre, then turned by a.
            slab.Polygon(L(xf, {at + Rot(V2{-w, -h}, a) * 0.5f, at + Rot(V2{w, -h}, a) * 0.5f,
                                at + Rot(V2{w, h}, a) * 0.5f, at + Rot(V2{-w, h}, a) * 0.5f}));
            c.Paint(slab, Darker(con, rng.Range(0.7f, 1.0f)));
        }
        for (int i = 0; i < 5; ++i) {
            Mask rod(c.w, c.h);
            V2 at{rng.Range(-30, 30), rng.Range(6, 12)};
            // Drawn one by one, last argument first: the order in which this art was first made.
            const float tilt = rng.Range(-0.8f, 0.8f);
            const float length = rng.Range(4, 8);
            // The rod starts at its foot and points up, leaning at most 0.8 radians, about 46
            // degrees, to either side.
            rod.Capsule(xf(at), xf(at + Rot(V2{0, length}, tilt)), 0.5f);
            c.Flat(rod, Rgb(96, 60, 40));
        }
        // Zero holes: the rubble gets soot and rust without punctures.
        Wreck(c, rng, 0);
        return s;
    }
    Mask mound(c.w, c.h), block(c.w, c.h), slit(c.w, c.h);
    mound.Polygon(L(xf, {{-48, 0}, {48, 0}, {46, 6}, {36, 10}, {-36, 10}, {-46, 6}}));
    std::vector<V2> outline = L(xf, {{-40, 2}, {40, 2}, {38, 28}, {28, 36}, {-30, 36}, {-38, 30}});
    block.Polygon(outline);
    // Heavy damage knocks a corner off the roof.
    if (damage >= 3) {
        Mask bite(c.w, c.h);
        bite.Polygon(L(xf, {{-42, 38}, {-14, 38}, {-20, 30}, {-30, 27}, {-42, 22}}));
        // Cut before painting, so that the edge shading follows the broken corner and the copies
        // of block made below lack it too.
        block.Subtract(bite);
    }
    c.Paint(block, con, Edge::Full, 2);
    // Form-work lines from the pour.
    for (float y = 9; y < 34; y += 6) {
        // A fresh copy of the block per line, cut to a thin slice, so each line ends at the
        // concrete's edge. Heights are 9, 15, 21, 27 and 33.
        Mask line = block;
        line.KeepSlab(xf(V2{0, y}), V2{0, 1}, 0, 0.9f);
        c.Flat(line, Scale(con.mid, 0.9f));
    }
    slit.Rect(xf(V2{6, 0}).x, xf(V2{0, 26}).y, xf(V2{36, 0}).x, xf(V2{0, 22}).y);
    c.Ring(slit, con.dark);
    c.Flat(slit, Rgb(16, 14, 12));
    Mask lip(c.w, c.h);
    lip.Rect(xf(V2{4, 0}).x, xf(V2{0, 28}).y, xf(V2{38, 0}).x, xf(V2{0, 26}).y);
    c.Paint(lip, Darker(con, 1.05f));
    // After the block, to bury its foot in earth; the sandbags then go on top.
    c.Paint(mound, earth, Edge::Full, 1);
    for (float x : {-44.0f, -36.0f, -28.0f, 30.0f, 38.0f}) PaintSandbag(c, xf(V2{x, 12}), 9, 5, rng.Next());
    // The upper row sits over the joints of the lower: -40 lies midway between -44 and -36. Each
    // bag takes a number from rng, so adding one would move the cracks and chips below.
    for (float x : {-40.0f, -32.0f, 34.0f}) PaintSandbag(c, xf(V2{x, 16.5f}), 9, 5, rng.Next());
    // Chips, cracks and holes accumulate with damage.
    Mask inside = block;
    for (int i = 0; i < damage * 5; ++i) {
        V2 at{rng.Range(-36, 36), rng.Range(4, 32)};
        V2 p = at;
        for (int k = 0; k < 6; ++k) {
            // Each segment starts where the last one ended. The vertical range leans downward, by
            // 0.75 a step on average, so a crack of six segments tends to drop about 4.5 units.
            V2 q = p + V2{rng.Range(-3, 3), rng.Range(-3, 1.5f)};
            Mask crack(c.w, c.h);
            crack.Capsule(xf(p), xf(q), 0.5f);
            crack.Intersect(inside);
            c.Flat(crack, Rgb(40, 38, 36));
            p = q;
        }
    }
    // Damage 1 gives one small chip of radius 1 to 2; damage 2 gives four and damage 3 six, with
    // radius 2 to 4 and a darker heart.
    for (int i = 0; i < (damage >= 2 ? damage * 2 : damage); ++i) {
        Mask chip(c.w, c.h);
        V2 at{rng.Range(-34, 34), rng.Range(6, 30)};
        float r = damage >= 2 ? rng.Range(2, 4) : rng.Range(1, 2);
        chip.Ellipse(xf(at), r * 1.3f, r);
        chip.Intersect(inside);
        c.Ring(chip, con.light);
        c.Flat(chip, damage >= 2 ? Rgb(60, 56, 52) : con.dark);
    }
    if (damage >= 2) {
        for (int i = 0; i < damage; ++i) {
            Mask soot(c.w, c.h);
            // Drawn one by one, last argument first: the order in which this art was first made.
            const float ry = rng.Range(3, 5);
            const float rx = rng.Range(5, 9);
            const V2 at{rng.Range(-30, 30), rng.Range(14, 30)};
            soot.Ellipse(xf(at), rx, ry);
            soot.Intersect(inside);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    if (soot.At(x, y)) c.Put(x, y, Scale(c.At(x, y), 0.7f));
        }
    }
    return s;
}

}  // namespace art
