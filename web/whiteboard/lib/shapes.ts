/** The shape library, the sticky palette and the colour sets of the board's toolbars. */

export interface ShapeKind {
  label: string;
  /** A vector path in a 100 × 100 box, stretched to the object's rectangle. */
  path: string;
}

export const SHAPE_PATHS: Readonly<Record<string, ShapeKind>> = {
  'rectangle': { label: 'Rectangle', path: 'M0 0 H100 V100 H0 Z' },
  'rounded': { label: 'Rounded', path: 'M18 0 H82 Q100 0 100 18 V82 Q100 100 82 100 H18 Q0 100 0 82 V18 Q0 0 18 0 Z' },
  'ellipse': { label: 'Circle', path: 'M50 0 C77.6 0 100 22.4 100 50 C100 77.6 77.6 100 50 100 C22.4 100 0 77.6 0 50 C0 22.4 22.4 0 50 0 Z' },
  'triangle': { label: 'Triangle', path: 'M50 0 L100 100 L0 100 Z' },
  'triangle-invert': { label: 'Triangle (inverted)', path: 'M0 0 L100 0 L50 100 Z' },
  'diamond': { label: 'Diamond', path: 'M50 0 L100 50 L50 100 L0 50 Z' },
  'callout': { label: 'Callout', path: 'M0 0 H100 V66 H36 L16 100 L22 66 H0 Z' },
  'parallelogram': { label: 'Parallelogram', path: 'M22 0 H100 L78 100 H0 Z' },
  'star': { label: 'Star', path: 'M50 0 L61.8 33.8 L97.6 34.6 L69 56.2 L79.4 90.5 L50 70 L20.6 90.5 L31 56.2 L2.4 34.6 L38.2 33.8 Z' },
  'arrow-right': { label: 'Arrow right', path: 'M0 32 H58 V12 L100 50 L58 88 V68 H0 Z' },
  'arrow-left': { label: 'Arrow left', path: 'M100 32 H42 V12 L0 50 L42 88 V68 H100 Z' },
  'arrow-4way': { label: '4-way arrow', path: 'M50 2 L64 18 H55 V45 H82 V36 L98 50 L82 64 V55 H55 V82 H64 L50 98 L36 82 H45 V55 H18 V64 L2 50 L18 36 V45 H45 V18 H36 Z' },
  'pentagon': { label: 'Pentagon', path: 'M50 0 L100 38 L81 100 H19 L0 38 Z' },
  'octagon': { label: 'Octagon', path: 'M29 0 H71 L100 29 V71 L71 100 H29 L0 71 V29 Z' },
  'hexagon': { label: 'Hexagon', path: 'M25 0 H75 L100 50 L75 100 H25 L0 50 Z' },
  'trapezoid': { label: 'Trapezoid', path: 'M12 0 H88 L100 100 H0 Z' },
  'trapezoid-flip': { label: 'Trapezoid (inverted)', path: 'M0 0 H100 L88 100 H12 Z' },
  'cloud': { label: 'Cloud', path: 'M20 80 C5 80 2 62 14 55 C10 40 28 30 42 36 C50 22 74 24 80 42 C94 44 100 62 88 72 C82 79 60 80 45 80 H20 Z' },
  'plus': { label: 'Plus', path: 'M38 0 H62 V38 H100 V62 H62 V100 H38 V62 H0 V38 H38 Z' },
  'cylinder': { label: 'Database', path: 'M50 2 C80 2 98 9 98 18 V82 C98 91 80 98 50 98 C20 98 2 91 2 82 V18 C2 9 20 2 50 2 Z M2 18 C2 27 20 34 50 34 C80 34 98 27 98 18' },
  'brace-left': { label: 'Brace left', path: 'M62 2 C48 2 44 6 44 16 V38 C44 46 40 48 34 50 C40 52 44 54 44 62 V84 C44 94 48 98 62 98' },
  'brace-right': { label: 'Brace right', path: 'M38 2 C52 2 56 6 56 16 V38 C56 46 60 48 66 50 C60 52 56 54 56 62 V84 C56 94 52 98 38 98' },
  'chevron': { label: 'Chevron', path: 'M0 0 H68 L100 50 L68 100 H0 L32 50 Z' },
  'tag': { label: 'Tag', path: 'M0 0 H70 L100 50 L70 100 H0 Z' },
  'terminator': { label: 'Terminator', path: 'M25 0 H75 C91 0 100 24 100 50 C100 76 91 100 75 100 H25 C9 100 0 76 0 50 C0 24 9 0 25 0 Z' },
  'predefined-process': { label: 'Predefined process', path: 'M0 0 H100 V100 H0 Z M16 0 V100 M84 0 V100' },
  'document': { label: 'Document', path: 'M0 0 H100 V72 C75 92 25 52 0 72 Z' },
  'display': { label: 'Display', path: 'M0 0 H72 C92 0 100 26 100 50 C100 74 92 100 72 100 H0 Z' },
  'manual-input': { label: 'Manual input', path: 'M0 35 L100 0 V100 H0 Z' },
  'internal-storage': { label: 'Internal storage', path: 'M0 0 H100 V100 H0 Z M22 0 V100 M22 20 H100' },
  'delay': { label: 'Delay', path: 'M0 0 H55 C82 0 100 24 100 50 C100 76 82 100 55 100 H0 Z' },
  'circle-x': { label: 'Or', path: 'M50 0 C77.6 0 100 22.4 100 50 C100 77.6 77.6 100 50 100 C22.4 100 0 77.6 0 50 C0 22.4 22.4 0 50 0 Z M28 28 L72 72 M72 28 L28 72' },
  'circle-cross': { label: 'Junction', path: 'M50 0 C77.6 0 100 22.4 100 50 C100 77.6 77.6 100 50 100 C22.4 100 0 77.6 0 50 C0 22.4 22.4 0 50 0 Z M50 16 V84 M16 50 H84' },
  'off-page': { label: 'Off-page connector', path: 'M0 0 H100 V62 L50 100 L0 62 Z' },
  'bracket-left': { label: 'Bracket left', path: 'M60 4 H34 V96 H60' },
  'bracket-right': { label: 'Bracket right', path: 'M40 4 H66 V96 H40' },
  'annotation': { label: 'Annotation', path: 'M34 2 C22 2 20 6 20 14 V38 C20 46 14 48 8 50 C14 52 20 54 20 62 V86 C20 94 22 98 34 98 M40 30 H92 M40 50 H92 M40 70 H92' },
  'asymmetric': { label: 'Asymmetric', path: 'M6 6 H46 L100 50 L46 94 H6 L30 50 Z' },
  'hourglass': { label: 'Hourglass', path: 'M12 0 H88 L56 50 L88 100 H12 L44 50 Z' },
  'lightning': { label: 'Lightning', path: 'M58 2 L22 56 H44 L38 98 L80 40 H56 Z' },
};

export const SHAPE_GROUPS: readonly { title: string; kinds: readonly string[] }[] = [
  {
    title: 'Basic Shapes',
    kinds: ['rectangle', 'rounded', 'ellipse', 'triangle', 'diamond', 'callout', 'parallelogram', 'star', 'arrow-right', 'arrow-left', 'arrow-4way', 'pentagon', 'octagon', 'hexagon', 'trapezoid', 'cloud', 'plus', 'cylinder', 'brace-left', 'brace-right', 'chevron', 'tag'],
  },
  {
    title: 'Flowchart',
    kinds: ['rectangle', 'diamond', 'terminator', 'predefined-process', 'document', 'display', 'manual-input', 'hexagon', 'parallelogram', 'cylinder', 'internal-storage', 'trapezoid-flip', 'delay', 'triangle-invert', 'ellipse', 'circle-x', 'circle-cross', 'off-page', 'bracket-left', 'bracket-right', 'annotation', 'asymmetric', 'hourglass', 'lightning'],
  },
];

/** Every kind once, in palette order. */
export const SHAPE_KINDS: readonly string[] = [...new Set(SHAPE_GROUPS.flatMap((g) => g.kinds))];

/** Kinds drawn as a box (with a corner radius) rather than their path. */
export const BOX_SHAPES = new Set(['rectangle', 'rounded', 'ellipse']);

export function shapePath(kind: unknown): string {
  return (typeof kind === 'string' && SHAPE_PATHS[kind]?.path) || SHAPE_PATHS.rectangle!.path;
}

export function shapeLabel(kind: string): string {
  return SHAPE_PATHS[kind]?.label ?? kind;
}

/** The kinds whose label contains the text, ignoring case, by group; empty groups are left out. */
export function searchShapes(text: string): { title: string; kinds: string[] }[] {
  const q = text.trim().toLowerCase();
  return SHAPE_GROUPS.map((g) => ({ title: g.title, kinds: g.kinds.filter((k) => shapeLabel(k).toLowerCase().includes(q)) })).filter((g) => g.kinds.length > 0);
}

export interface StickyColors { background: string; border: string; text: string }

export const STICKY_PALETTE: Readonly<Record<string, StickyColors>> = {
  yellow: { background: '#fff4a6', border: '#f2df75', text: '#273248' },
  pink: { background: '#ffc5e4', border: '#f0a8d0', text: '#3d2440' },
  blue: { background: '#bce4f7', border: '#a3d6ed', text: '#173748' },
  green: { background: '#c5f1bd', border: '#a7dfa0', text: '#1d3d1f' },
  purple: { background: '#ddc4fa', border: '#c9a7ed', text: '#32204e' },
  orange: { background: '#ffd9ad', border: '#f0bd83', text: '#4a2c10' },
};

/** The palette entry of a sticky: its `stickyColor`, else its `fill`, else yellow (also for an unknown key). */
export function stickyColors(style: Record<string, unknown> | undefined): StickyColors {
  const key = typeof style?.stickyColor === 'string' ? style.stickyColor : typeof style?.fill === 'string' ? style.fill : 'yellow';
  return STICKY_PALETTE[key] ?? STICKY_PALETTE.yellow!;
}

export const STICKY_TYPES = ['IDEA', 'PROBLEM', 'QUESTION', 'DECISION', 'RISK', 'FEATURE', 'FEEDBACK', 'RESEARCH', 'ACTION'] as const;

export const FILL_COLORS = ['#eef4ff', '#ffffff', '#f1f5f9', '#fee2e2', '#dcfce7', '#fef9c3', '#e0e7ff', '#fce7f3', '#1769e8', '#16a34a', '#f59e0b', '#dc2626', '#7c3aed', '#273248'] as const;
export const TEXT_COLORS = ['#273248', '#68758a', '#1769e8', '#16a34a', '#dc2626', '#f59e0b', '#7c3aed', '#be123c'] as const;
export const TAG_COLORS = ['#f7b4c0', '#ffd9ad', '#fff4a6', '#c5f1bd', '#bce4f7', '#ddc4fa'] as const;
export const CONNECTOR_COLORS = ['#68758a', '#27324a', '#1769e8', '#16a34a', '#dc2626', '#f59e0b', '#7c3aed'] as const;
export const FONT_FAMILIES: readonly { label: string; value: string | null }[] = [
  { label: 'Sans', value: null },
  { label: 'Serif', value: "Georgia, 'Times New Roman', serif" },
  { label: 'Mono', value: "'JetBrains Mono', 'SF Mono', monospace" },
];
export const OBJECT_TEXT_SIZES = [10, 12, 14, 16, 20, 24, 32, 48] as const;
export const LABEL_TEXT_SIZES = [12, 14, 16, 20, 24, 32, 48, 64] as const;
