import type { FolderVisibility } from '../types';

const RANK: Record<string, number> = { private: 2, restricted: 1, shared: 0 };
const rankOf = (v: string | null | undefined) => RANK[v ?? ''] ?? -1;

/** The stricter of two visibilities (the first on a tie), or null when neither is one. */
export function stricterVisibility(a: string | null | undefined, b: string | null | undefined): FolderVisibility | null {
  const ra = rankOf(a);
  const rb = rankOf(b);
  if (ra === -1 && rb === -1) return null;
  return (rb > ra ? b : a) as FolderVisibility;
}

/** The effective visibility of the open folder: the path folded from the top down. */
export function effectiveVisibility(path: ReadonlyArray<{ visibility?: string | null }>): FolderVisibility | null {
  return path.reduce<FolderVisibility | null>((acc, folder) => (folder.visibility ? stricterVisibility(acc, folder.visibility) : acc), null);
}

export const VISIBILITY_TEXT = {
  shared: { hint: 'Visible per normal drive rules', badge: null, tooltip: null },
  restricted: { hint: 'Explicit grants only', badge: 'Restricted', tooltip: 'Restricted — explicit grants only' },
  private: { hint: 'Owner + explicit grants only', badge: 'Private', tooltip: 'Private — owner and explicit grants only' },
} as const;
