import { usePermissionContext } from '../../app/permissions';
import { chooseHome } from '../lib/home_choice';
import { AdminDashboard } from './admin_dashboard';
import { HrDashboard } from './hr_dashboard';
import { MemberDashboard } from './member_dashboard';
import { WidgetGrid } from './widget_grid';

/**
 * The view `home`: the dashboard of the member's role. Recruiters get the
 * widget grid (its recruitment widgets) until their own dashboard exists.
 */
export function HomeDispatcher() {
  const { user, isReady } = usePermissionContext();
  if (!isReady) return null;
  const choice = chooseHome(user);
  return (
    <div data-testid="home-page" data-home={choice} data-tour-id="screen-home" className="min-h-full">
      {choice === 'admin' ? <AdminDashboard /> : null}
      {choice === 'hr' ? <HrDashboard /> : null}
      {choice === 'member' ? <MemberDashboard /> : null}
      {choice === 'widgets' || choice === 'recruiter' ? <WidgetGrid /> : null}
    </div>
  );
}
