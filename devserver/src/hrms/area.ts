import type { Area } from '../core/app.ts';
import { registerDashboardRoutes } from './dashboard.ts';
import { registerAnalyticsRoutes } from './analytics.ts';
import { registerCollections, resetTestState } from './records.ts';
import { registerFamilyRoutes } from './routes.ts';
import { registerPeopleRoutes } from './people/routes.ts';
import { seedHrms } from './seed.ts';
import { registerTimeRoutes } from './time/index.ts';
import { registerExpenseRoutes } from './pay/expenses.ts';
import { registerLoanRoutes } from './pay/loans.ts';
import { registerTravelRoutes } from './pay/travel.ts';
import { registerPayrollRoutes } from './pay/payroll.ts';
import { seedPay } from './pay/seed.ts';
import { seedPeople } from './people/seed.ts';
import { registerLifecycleRoutes } from './lifecycle/index.ts';
import { registerOpsRoutes } from './ops/index.ts';
import { seedAssets } from './ops/assets.ts';
import { registerPerformanceRoutes } from './talent/performance.ts';
import { registerDevelopmentRoutes } from './talent/development.ts';
import { registerPolicyRoutes } from './policies/index.ts';

/** HR: the organisation's HR records by family, their status moves and the summaries the dashboards read. */
export const hrmsArea: Area = {
  name: 'hrms',
  collections: registerCollections,
  seed: (store) => {
    seedHrms(store);
    seedPeople(store);
    seedPay(store);
    seedAssets(store);
  },
  register({ app, router, onReset }) {
    onReset(resetTestState);
    registerDashboardRoutes(router, app);
    registerAnalyticsRoutes(router, app);
    registerFamilyRoutes(router, app);
    registerTimeRoutes(router, app);
    registerPayrollRoutes(router, app);
    registerExpenseRoutes(router, app);
    registerLoanRoutes(router, app);
    registerTravelRoutes(router, app);
    registerPeopleRoutes(router, app);
    registerLifecycleRoutes(router, app);
    registerOpsRoutes(router, app);
    registerPerformanceRoutes(router, app);
    registerDevelopmentRoutes(router, app);
    registerPolicyRoutes(router, app);
  },
};
