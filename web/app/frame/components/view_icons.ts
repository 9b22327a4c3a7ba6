import { LayoutGrid, Search, UserCheck, type LucideIcon } from 'lucide-react';
import { viewDefinition } from '../feature_registry';

/** The icon of a view in navigation (its feature's, else a neutral one); "search" is the palette's button. */
export function viewIcon(view: string): LucideIcon {
  if (view === 'search') return Search;
  return viewDefinition(view)?.icon ?? (view.startsWith('my-') ? UserCheck : LayoutGrid);
}
