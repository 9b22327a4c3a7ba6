// The people pages by view and by HRMS tab.
import type { ComponentType } from 'react';
import { EmployeesPage } from './employees_page';

export const PEOPLE_VIEW_PAGES: Record<string, ComponentType> = {
  employees: EmployeesPage,
};

export const PEOPLE_TAB_PAGES: Record<string, ComponentType> = {};
