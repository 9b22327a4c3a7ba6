import type { FeatureRuntime } from '../app/manifest';
import { projectsRealtimeHandlers } from './realtime';
import { SidebarProjects } from './components/sidebar_projects';
import { projectSearch } from './search/project_search';

/** Projects at start-up: the invalidations that follow the events of the project rooms, its source of the search palette and its section of the workspace sidebar. */
export const projectsRuntime: FeatureRuntime = {
  realtime: projectsRealtimeHandlers,
  search: [projectSearch],
  sidebarSections: [{ id: 'projects', order: 10, permissions: ['collaboration.project.view'], component: SidebarProjects }],
};
