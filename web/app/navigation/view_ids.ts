/**
 * The view ids and the parameters each view takes. The foundation knows no
 * view: every feature adds its own views to `ViewParamsByView` from its
 * feature definition (declaration merging), so `ViewId` is the union of the
 * views of the features the program holds, and a wrong id or parameter is a
 * type error wherever a view is opened.
 */

// Filled by the features; empty here on purpose.
export interface ViewParamsByView {}

export type ViewId = keyof ViewParamsByView & string;

/** The parameters of one view. */
export type ParamsOf<V extends ViewId> = ViewParamsByView[V];

/** A view with parameters that fit it: what a link, a result or a notification opens. */
export type ViewTarget = { [V in ViewId]: { view: V; params?: ParamsOf<V> } }[ViewId];
