export { MainApp } from './main_app';
export { PageHost } from './components/page_host';
export { AccessDeniedPage } from './components/access_denied_page';
export { PageErrorBoundary } from './components/page_error_boundary';
export { ViewRegistry } from './view_registry';
export { SearchPalette } from './search/search_palette';
export { search, type SearchOptions } from './search/search_api';
export { navigationFor, NavGroups, ROLE_GROUPS } from './lib/nav_groups';
