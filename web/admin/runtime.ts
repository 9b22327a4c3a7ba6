import type { FeatureRuntime } from '../app/manifest';
import { adminSearch } from './search/admin_search';

/** Administration at start-up: its source of the search palette. */
export const adminRuntime: FeatureRuntime = { search: [adminSearch] };
