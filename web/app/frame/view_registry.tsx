import { lazy, type ComponentType } from 'react';
import type { ViewId } from '../navigation';
import { ViewPlaceholderPage } from './components/view_placeholder_page';
import { VIEW_DEFINITIONS } from './feature_registry';

/** Every registered view id and the page that shows it: its feature's page, loaded on first use, or the placeholder page. */
export const ViewRegistry: Readonly<Record<ViewId, ComponentType>> = Object.fromEntries(
  [...VIEW_DEFINITIONS.values()].map((view) => [view.id, view.page ? lazy(view.page) : ViewPlaceholderPage]),
) as unknown as Record<ViewId, ComponentType>;

export function isBuiltPage(view: ViewId): boolean {
  return VIEW_DEFINITIONS.get(view)?.page !== undefined;
}
