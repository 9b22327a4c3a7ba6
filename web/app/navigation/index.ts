export {
  useAppStore,
  setActiveView,
  setActiveViewByName,
  initialAppState,
  registerFeatureStores,
  type AppStore,
  type AppState,
  type AppActions,
  type OrganisationScopedStore,
} from './app_store';
export { setLeaveGuard, type LeaveGuard } from './leave_guard';
export { registerViews, viewIds, viewAccess, HOME_VIEW, canAccessView, isViewId, type ViewAccessRule } from './view_access';
export type { ViewParamsByView, ViewId, ParamsOf, ViewTarget } from './view_ids';
export type * from './view_params';
