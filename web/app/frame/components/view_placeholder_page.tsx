import { useAppStore } from '../../navigation';
import { viewLabel } from '../lib/view_labels';
import { PAGE_TEXT as T } from './page_texts';

const PARAM_FIELDS = [
  ['channelId', 'activeChannelId'],
  ['projectId', 'activeProjectId'],
  ['employeeId', 'activeEmployeeId'],
  ['meetingId', 'activeMeetingId'],
  ['interviewSessionId', 'activeInterviewSessionId'],
  ['canvasId', 'activeCanvasId'],
  ['codeWorkspaceId', 'activeCodeWorkspaceId'],
  ['officeDocumentId', 'activeOfficeDocumentId'],
  ['hrmsTab', 'hrmsTab'],
  ['projectsTab', 'projectsTab'],
  ['interviewTab', 'interviewTab'],
  ['adminSection', 'adminSection'],
  ['settingsSection', 'settingsSection'],
  ['helpTab', 'helpTab'],
  ['messageId', 'pendingThreadMessageId'],
  ['taskId', 'pendingTaskId'],
] as const;

/** Stands for a view whose area is not built yet: its label, id and the parameters it was opened with. */
export function ViewPlaceholderPage() {
  const state = useAppStore();
  const params = PARAM_FIELDS.flatMap(([name, field]) => {
    const value = state[field];
    return typeof value === 'string' && value ? [[name, value] as const] : [];
  });
  return (
    <div data-testid="view-placeholder" className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center">
      <h1 className="text-xl font-semibold text-text">{viewLabel(state.activeView)}</h1>
      <p className="text-sm text-text-secondary">{T.placeholderNote}</p>
      <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-left text-sm">
        <dt className="text-text-muted">{T.placeholderView}</dt>
        <dd data-testid="placeholder-view" className="font-mono text-text">{state.activeView}</dd>
        <dt className="text-text-muted">{T.placeholderParams}</dt>
        <dd data-testid="placeholder-params" className="font-mono text-text">
          {params.length === 0 ? T.noParams : params.map(([name, value]) => `${name}=${value}`).join(', ')}
        </dd>
      </dl>
    </div>
  );
}
