// The people pages by view and by HRMS tab.
import type { ComponentType } from 'react';
import { DepartmentsPage, DepartmentsTab, DesignationsPage } from './departments_pages';
import { EmployeeDetailPage } from './employee_detail_page';
import { EmployeeDirectoryTab } from './employee_directory_tab';
import { EmployeesPage } from './employees_page';
import { OrgChartPage, StructureTab } from './structure_pages';

export const PEOPLE_VIEW_PAGES: Record<string, ComponentType> = {
  employees: EmployeesPage,
  'employee-detail': EmployeeDetailPage,
  departments: DepartmentsPage,
  designations: DesignationsPage,
};

export const PEOPLE_TAB_PAGES: Record<string, ComponentType> = {
  employees: EmployeeDirectoryTab,
  departments: DepartmentsTab,
  structure: StructureTab,
  'org-chart': OrgChartPage,
};
