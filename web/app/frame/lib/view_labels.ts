import { viewDefinition } from '../feature_registry';

export const PRODUCT_NAME = 'Zentrova One';

/** The phone header's title on focused screens: the view's own, else the product name. */
export function phoneTitle(view: string): string {
  return viewDefinition(view)?.phoneTitle ?? PRODUCT_NAME;
}

/** A readable name for any view: its feature's label, else the id in words. */
export function viewLabel(view: string): string {
  const label = viewDefinition(view)?.label;
  if (label) return label;
  const words = view.replace(/-/g, ' ');
  return words.charAt(0).toUpperCase() + words.slice(1);
}
