import { dimPanels, highlightBox, placeCard, type Box, type TourPlacement } from './tour_placement';

const desk = { width: 1280, height: 800 };
const middle: Box = { left: 600, top: 300, width: 80, height: 40 };

describe('placeCard', () => {
  it.each<[string, Box | null, TourPlacement | undefined, { left: number; top: number }]>([
    ['no target: middle of the window', null, 'right', { left: 470, top: 290 }],
    ['center: middle of the window whatever the target', middle, 'center', { left: 470, top: 290 }],
    ['top: bottom edge 16 px above, centred', middle, 'top', { left: 470, top: 300 - 16 - 220 }],
    ['left: 16 px to the left, vertically centred', middle, 'left', { left: 600 - 16 - 340, top: 320 - 110 }],
    ['right: 16 px to the right, vertically centred', middle, 'right', { left: 696, top: 210 }],
    ['bottom: 16 px below, centred', middle, 'bottom', { left: 470, top: 356 }],
    ['no placement: below', middle, undefined, { left: 470, top: 356 }],
    ['above a target near the top: kept 12 px from the top', { left: 600, top: 20, width: 80, height: 30 }, 'top', { left: 470, top: 12 }],
    ['left of a target at the left edge: kept 12 px in', { left: 10, top: 300, width: 200, height: 40 }, 'left', { left: 12, top: 210 }],
    ['below a target near the bottom: top at most height − 220', { left: 600, top: 700, width: 80, height: 40 }, 'bottom', { left: 470, top: 580 }],
  ])('%s', (_name, target, placement, want) => expect(placeCard(target, placement, desk)).toEqual(want));

  it.each<TourPlacement>(['right', 'bottom', 'top'])('a target at the right edge of a 1280 px window keeps the card left edge at 928 px at most (%s)', (placement) => {
    const { left } = placeCard({ left: 1200, top: 300, width: 80, height: 40 }, placement, desk);
    expect(left).toBeLessThanOrEqual(928);
    expect(left).toBeGreaterThanOrEqual(12);
  });

  it('uses the measured card height for placements that depend on it', () => {
    expect(placeCard(middle, 'top', desk, 160)).toEqual({ left: 470, top: 300 - 16 - 160 });
    expect(placeCard(null, undefined, desk, 160)).toEqual({ left: 470, top: 320 });
  });

  it('keeps the card start on screen in a window narrower than the card', () => {
    expect(placeCard(middle, 'right', { width: 300, height: 500 })).toEqual({ left: 12, top: 210 });
  });
});

describe('highlight', () => {
  it('grows the target by 6 px on each side', () => {
    expect(highlightBox({ left: 100, top: 50, width: 40, height: 20 })).toEqual({ left: 94, top: 44, width: 52, height: 32 });
  });

  it.each<[string, Box, Box[]]>([
    ['a box inside the window', { left: 100, top: 50, width: 40, height: 20 }, [
      { left: 0, top: 0, width: 1280, height: 50 },
      { left: 0, top: 70, width: 1280, height: 730 },
      { left: 0, top: 50, width: 100, height: 20 },
      { left: 140, top: 50, width: 1140, height: 20 },
    ]],
    ['a box spilling over the top-left corner', { left: -6, top: -6, width: 50, height: 30 }, [
      { left: 0, top: 0, width: 1280, height: 0 },
      { left: 0, top: 24, width: 1280, height: 776 },
      { left: 0, top: 0, width: 0, height: 24 },
      { left: 44, top: 0, width: 1236, height: 24 },
    ]],
  ])('dims four panels around %s', (_name, hole, want) => expect(dimPanels(hole, desk)).toEqual(want));
});
