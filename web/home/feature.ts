// Home: the role dashboards as the home view and the HR dashboard.
import { House } from 'lucide-react';
import { defineFeature, type NoParams } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'home': NoParams;
    'hr-dashboard': NoParams;
  }
}

export const homeFeature = defineFeature({
  id: 'home',
  views: [
    { id: 'home', phoneTitle: 'Home', icon: House, access: [], linkable: true, page: () => import('./components/home_dispatcher').then((m) => ({ default: m.HomeDispatcher })) },
    { id: 'hr-dashboard', access: ['hrms.access'], helpModule: 'hrms', linkable: true, page: () => import('./components/hr_dashboard').then((m) => ({ default: m.HrDashboard })) },
  ],
  navigation: [
    { group: 'main', order: 10, view: 'home', label: 'Home' },
  ],
});
