import { FEATURES } from '../features';
import type { CreateActionDefinition, DetailsSection, NavEntry, NavGroupId, NavItem, ViewDefinition } from '../manifest';
import type { ViewId } from '../navigation';

/** What the frame knows of the features: everything comes from their definitions in `app/features.ts`. */

export const VIEW_DEFINITIONS: ReadonlyMap<ViewId, ViewDefinition> = new Map(
  FEATURES.flatMap((feature) => feature.views.map((view) => [view.id, view] as const)),
);

export function viewDefinition(view: string): ViewDefinition | undefined {
  return VIEW_DEFINITIONS.get(view as ViewId);
}

/** The navigation items of each group, in their order. */
export function navigationEntries(): Record<NavGroupId, NavItem[]> {
  const entries: NavEntry[] = FEATURES.flatMap((feature) => feature.navigation ?? []);
  const groups = {} as Record<NavGroupId, NavItem[]>;
  for (const { group, order: _order, ...item } of [...entries].sort((a, b) => a.order - b.order)) {
    (groups[group] ??= []).push(item);
  }
  return groups;
}

export const DETAILS_SECTIONS: readonly DetailsSection[] = FEATURES.flatMap((feature) => feature.detailsSections ?? []);

/** The quick actions the features offer, in menu order. */
export const CREATE_ACTIONS: readonly CreateActionDefinition[] = FEATURES.flatMap((feature) => feature.createActions ?? []).sort((a, b) => a.order - b.order);
