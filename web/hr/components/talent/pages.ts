// The talent pages by HRMS tab (the views of the same names show these tabs).
import type { ComponentType } from 'react';
import { PerformanceTab } from './performance_tab';
import { DevelopmentTab } from './development_tab';

export const TALENT_TAB_PAGES: Record<string, ComponentType> = {
  performance: PerformanceTab,
  development: DevelopmentTab,
};
