// Where the guided tour puts its highlight and its card: pure geometry, no DOM.

export const TOUR_CARD_WIDTH = 340;
export const TOUR_GAP = 16;
export const TOUR_EDGE_MARGIN = 12;
/** The card's top stays at least this far above the bottom of the window. */
export const TOUR_BOTTOM_ROOM = 220;
export const TOUR_HIGHLIGHT_GROWTH = 6;
export const TOUR_FIRST_LOOKUP_MS = 80;
export const TOUR_LOOKUP_EVERY_MS = 250;
export const TOUR_LOOKUP_TRIES = 12;

export type TourPlacement = 'top' | 'left' | 'right' | 'bottom' | 'center';

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Viewport {
  width: number;
  height: number;
}

/** The highlighted area: the target's box grown on each side. */
export function highlightBox(target: Box): Box {
  const g = TOUR_HIGHLIGHT_GROWTH;
  return { left: target.left - g, top: target.top - g, width: target.width + 2 * g, height: target.height + 2 * g };
}

/** Four panels that dim everything around `hole`, clipped to the window. */
export function dimPanels(hole: Box, view: Viewport): Box[] {
  const left = Math.max(0, Math.min(view.width, hole.left));
  const top = Math.max(0, Math.min(view.height, hole.top));
  const right = Math.max(left, Math.min(view.width, hole.left + hole.width));
  const bottom = Math.max(top, Math.min(view.height, hole.top + hole.height));
  return [
    { left: 0, top: 0, width: view.width, height: top },
    { left: 0, top: bottom, width: view.width, height: view.height - bottom },
    { left: 0, top, width: left, height: bottom - top },
    { left: right, top, width: view.width - right, height: bottom - top },
  ];
}

/** Keeps `value` within [low, high]; on a window too small for both, the near edge wins. */
const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high));

/**
 * The card's top-left corner. Without a target (or for "center") it sits in the middle of
 * the window; otherwise beside the target on the asked side, then kept inside the window.
 */
export function placeCard(target: Box | null, placement: TourPlacement | undefined, view: Viewport, cardHeight = TOUR_BOTTOM_ROOM): { left: number; top: number } {
  const w = TOUR_CARD_WIDTH;
  let left: number;
  let top: number;
  if (!target || placement === 'center') {
    left = (view.width - w) / 2;
    top = (view.height - cardHeight) / 2;
  } else {
    const centreX = target.left + target.width / 2;
    const centreY = target.top + target.height / 2;
    switch (placement) {
      case 'top':
        left = centreX - w / 2;
        top = target.top - TOUR_GAP - cardHeight;
        break;
      case 'left':
        left = target.left - TOUR_GAP - w;
        top = centreY - cardHeight / 2;
        break;
      case 'right':
        left = target.left + target.width + TOUR_GAP;
        top = centreY - cardHeight / 2;
        break;
      default:
        left = centreX - w / 2;
        top = target.top + target.height + TOUR_GAP;
    }
  }
  return {
    left: Math.round(clamp(left, TOUR_EDGE_MARGIN, view.width - w - TOUR_EDGE_MARGIN)),
    top: Math.round(clamp(top, TOUR_EDGE_MARGIN, view.height - TOUR_BOTTOM_ROOM)),
  };
}
