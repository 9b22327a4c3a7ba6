// Home: the role dashboards, the widget grid, the AI daily brief and the member's personal to-dos.
export type * from './types';
export { HomeDispatcher } from './components/home_dispatcher';
export { AdminDashboard } from './components/admin_dashboard';
export { HrDashboard } from './components/hr_dashboard';
export { MemberDashboard } from './components/member_dashboard';
export { WidgetGrid } from './components/widget_grid';
export { AiDailyBriefCard, type AiDailyBriefCardProps } from './components/ai_daily_brief_card';
export { QuickCheckIn } from './components/quick_check_in';
export { getTodos, createTodo, updateTodo, deleteTodo } from './api';
export { todoKeys, dailyBriefKeys } from './keys';
export { useTodos, useCreateTodo, useUpdateTodo, useDeleteTodo, useDailyBrief } from './queries';
export { chooseHome, type HomeChoice } from './lib/home_choice';
export { WIDGET_CATALOGUE, selectWidgets, isWidgetShown, type WidgetEntry, type WidgetId } from './lib/widget_catalogue';
export { readDailyBrief, briefPoints, type ReadBrief, type BriefSection } from './lib/daily_brief';
export { offeredLink, type HomeLink } from './lib/links';
export { homeFeature } from './feature';
