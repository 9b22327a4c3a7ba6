import { navigationEntries, viewDefinition } from '../feature_registry';

export const PRODUCT_NAME = 'Zentrova One';

/** The phone header's title on focused screens: the view's own, else the product name. */
export function phoneTitle(view: string): string {
  return viewDefinition(view)?.phoneTitle ?? PRODUCT_NAME;
}

const navLabels = new Map<string, string>();
for (const items of Object.values(navigationEntries())) for (const item of items) if (!navLabels.has(item.view)) navLabels.set(item.view, item.label);

/** A readable name for any view: its own label or phone title, else its navigation label, else the id in words. */
export function viewLabel(view: string): string {
  const definition = viewDefinition(view);
  const label = definition?.label ?? definition?.phoneTitle ?? navLabels.get(view);
  if (label) return label;
  const words = view.replace(/-/g, ' ');
  return words.charAt(0).toUpperCase() + words.slice(1);
}
