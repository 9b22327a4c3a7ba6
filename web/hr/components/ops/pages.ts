// The operations pages by HRMS tab (the views of the same names show these tabs).
import type { ComponentType } from 'react';
import { ApprovalsPage } from './approvals_page';
import { AutomationRulesPage } from './automation_page';
import { CasesPage } from './cases_page';

export const OPS_TAB_PAGES: Record<string, ComponentType> = {
  relations: CasesPage,
  approvals: ApprovalsPage,
  automation: AutomationRulesPage,
};
