import type { FeatureRuntime } from '../app/manifest';
import { projectSearch } from './search/project_search';

/** Projects at start-up: its source of the search palette. */
export const projectsRuntime: FeatureRuntime = { search: [projectSearch] };
