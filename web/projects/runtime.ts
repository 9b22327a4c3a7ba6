import type { FeatureRuntime } from '../app/manifest';
import { SidebarProjects } from './components/sidebar_projects';
import { projectSearch } from './search/project_search';

/** Projects at start-up: its source of the search palette and its section of the workspace sidebar. */
export const projectsRuntime: FeatureRuntime = {
  search: [projectSearch],
  sidebarSections: [{ id: 'projects', order: 10, permissions: ['collaboration.project.view'], component: SidebarProjects }],
};
