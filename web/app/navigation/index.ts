export { useAppStore, setActiveView, initialAppState, type AppStore, type AppState, type AppActions } from './app_store';
export { ViewCatalogue, VIEW_IDS, HOME_VIEW, canAccessView, isViewId, type ViewId } from './view_catalogue';
export type * from './view_params';
