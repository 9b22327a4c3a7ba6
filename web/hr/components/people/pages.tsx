// The people pages by view and by HRMS tab.
import type { ComponentType } from 'react';
import { EmployeeDetailPage } from './employee_detail_page';
import { EmployeesPage } from './employees_page';

export const PEOPLE_VIEW_PAGES: Record<string, ComponentType> = {
  employees: EmployeesPage,
  'employee-detail': EmployeeDetailPage,
};

export const PEOPLE_TAB_PAGES: Record<string, ComponentType> = {};
