import { apiRequest, path, withQuery } from '../app/api';
import type { CodeExecutionChunk } from './lib/output_buffers';
import type {
  CodeAgentRun, CodeAssistInput, CodeAssistResult, CodeBranch, CodeCommit, CodeConnection, CodeDiffEntry, CodeExecution, CodeExecutionKind,
  CodeFindingStatus, CodeImpact, CodeIndexStatus, CodePrFinding, CodePrReadiness, CodePullRequest, CodeRemoteRepository, CodeTaskLink,
  CreateCodePullRequestInput,
  CodeActivityEntry, CodeComment, CodeFileContent, CodeFileEntry, CodeSuggestion, CodeWorkspace, CodeWorkspaceFilter, CodeWorkspaceRole,
  CollabTicket, CreateCodeCommentInput, CreateCodeSuggestionInput, CreateCodeWorkspaceInput, SaveCodeFileInput, UpdateCodeWorkspaceInput,
} from './types';

/** REST calls of code workspaces: workspaces, members, files, review and collaboration tickets. Ids and paths are encoded. */

const ws = (id: string) => path`/code/workspaces/${id}`;

export const getCodeWorkspaces = (filter: CodeWorkspaceFilter = {}) =>
  apiRequest<CodeWorkspace[]>(withQuery('/code/workspaces', { search: filter.search || undefined, status: filter.status || undefined, projectId: filter.projectId || undefined }));
export const createCodeWorkspace = (body: CreateCodeWorkspaceInput) => apiRequest<CodeWorkspace>('/code/workspaces', { method: 'POST', body });
export const getCodeWorkspace = (id: string) => apiRequest<CodeWorkspace>(ws(id));
export const updateCodeWorkspace = (id: string, body: UpdateCodeWorkspaceInput) => apiRequest<void>(ws(id), { method: 'PATCH', body });
export const deleteCodeWorkspace = (id: string) => apiRequest<void>(ws(id), { method: 'DELETE' });
export const openCodeWorkspace = (id: string) => apiRequest<unknown>(`${ws(id)}/open`, { method: 'POST' });

export const addCodeWorkspaceMember = (id: string, body: { userId: string; role: CodeWorkspaceRole }) =>
  apiRequest<void>(`${ws(id)}/members`, { method: 'POST', body });
export const updateCodeWorkspaceMember = (id: string, userId: string, role: CodeWorkspaceRole) =>
  apiRequest<void>(`${ws(id)}${path`/members/${userId}`}`, { method: 'PATCH', body: { role } });
export const removeCodeWorkspaceMember = (id: string, userId: string) => apiRequest<void>(`${ws(id)}${path`/members/${userId}`}`, { method: 'DELETE' });

export const getCodeWorkspaceActivity = (id: string, take = 50) => apiRequest<CodeActivityEntry[]>(withQuery(`${ws(id)}/activity`, { take }));
export const getCodeWorkspaceFiles = (id: string) => apiRequest<CodeFileEntry[]>(`${ws(id)}/files`);
export const getCodeWorkspaceFile = (id: string, filePath: string) => apiRequest<CodeFileContent>(withQuery(`${ws(id)}/files/content`, { path: filePath }));
export const saveCodeWorkspaceFile = (id: string, body: SaveCodeFileInput) => apiRequest<{ version: number }>(`${ws(id)}/files`, { method: 'PUT', body });
export const renameCodeWorkspaceFile = (id: string, from: string, to: string) => apiRequest<void>(`${ws(id)}/files/rename`, { method: 'POST', body: { from, to } });
export const deleteCodeWorkspaceFile = (id: string, filePath: string) => apiRequest<void>(withQuery(`${ws(id)}/files`, { path: filePath }), { method: 'DELETE' });
export const getCodeCollabToken = (id: string) => apiRequest<CollabTicket>(`${ws(id)}/collab-token`, { method: 'POST' });

export const getCodeWorkspaceComments = (id: string) => apiRequest<CodeComment[]>(`${ws(id)}/comments`);
export const createCodeComment = (id: string, body: CreateCodeCommentInput) => apiRequest<CodeComment>(`${ws(id)}/comments`, { method: 'POST', body });
export const updateCodeComment = (id: string, commentId: string, body: { body?: string; status?: 'open' | 'resolved' }) =>
  apiRequest<CodeComment>(`${ws(id)}${path`/comments/${commentId}`}`, { method: 'PATCH', body });
export const deleteCodeComment = (id: string, commentId: string) => apiRequest<void>(`${ws(id)}${path`/comments/${commentId}`}`, { method: 'DELETE' });

export const getCodeWorkspaceSuggestions = (id: string) => apiRequest<CodeSuggestion[]>(`${ws(id)}/suggestions`);
export const createCodeSuggestion = (id: string, body: CreateCodeSuggestionInput) => apiRequest<CodeSuggestion>(`${ws(id)}/suggestions`, { method: 'POST', body });
export const acceptCodeSuggestion = (id: string, suggestionId: string) => apiRequest<void>(`${ws(id)}${path`/suggestions/${suggestionId}`}/accept`, { method: 'POST' });
export const rejectCodeSuggestion = (id: string, suggestionId: string) => apiRequest<void>(`${ws(id)}${path`/suggestions/${suggestionId}`}/reject`, { method: 'POST' });

// Source control and pull requests.
export const getCodeConnections = () => apiRequest<CodeConnection[]>('/code/connections');
export const createCodeConnection = (body: { provider: 'github'; name: string; token: string }) => apiRequest<CodeConnection>('/code/connections', { method: 'POST', body });
export const getConnectionRepositories = (connectionId: string) => apiRequest<CodeRemoteRepository[]>(path`/code/connections/${connectionId}/repositories`);
export const attachCodeWorkspaceRepository = (id: string, body: { connectionId: string; repoFullName: string }) => apiRequest<void>(`${ws(id)}/repository`, { method: 'POST', body });
export const detachCodeWorkspaceRepository = (id: string) => apiRequest<void>(`${ws(id)}/repository`, { method: 'DELETE' });
export const getRemoteBranches = (id: string) => apiRequest<CodeBranch[]>(`${ws(id)}/repository/branches`);
export const getRemoteCommits = (id: string, ref?: string) => apiRequest<CodeCommit[]>(withQuery(`${ws(id)}/repository/commits`, { ref: ref || undefined }));
export const getRemoteDiff = (id: string, base: string, head: string) => apiRequest<CodeDiffEntry[]>(withQuery(`${ws(id)}/repository/diff`, { base, head }));
export const getRemoteFile = (id: string, filePath: string, ref?: string) => apiRequest<{ content: string }>(withQuery(`${ws(id)}/repository/file`, { path: filePath, ref: ref || undefined }));
export const createRemoteBranch = (id: string, body: { name: string; fromRef: string }) => apiRequest<void>(`${ws(id)}/repository/branches`, { method: 'POST', body });
export const pullCodeWorkspaceRepository = (id: string, ref?: string) =>
  apiRequest<{ branch: string; imported: number }>(`${ws(id)}/repository/pull`, { method: 'POST', body: ref ? { ref } : {} });
export const commitCodeWorkspaceRepository = (id: string, body: { message: string; branch: string }) =>
  apiRequest<{ files: number; branch: string; sha: string }>(`${ws(id)}/repository/commit`, { method: 'POST', body });

const pr = (id: string, prId: string) => `${ws(id)}${path`/pull-requests/${prId}`}`;
export const getCodePullRequests = (id: string) => apiRequest<CodePullRequest[]>(`${ws(id)}/pull-requests`);
export const createCodePullRequest = (id: string, body: CreateCodePullRequestInput) => apiRequest<void>(`${ws(id)}/pull-requests`, { method: 'POST', body });
export const reviewCodePullRequest = (id: string, prId: string, decision: 'approved' | 'changes_requested') => apiRequest<void>(`${pr(id, prId)}/review`, { method: 'POST', body: { decision } });
export const mergeCodePullRequest = (id: string, prId: string) => apiRequest<void>(`${pr(id, prId)}/merge`, { method: 'POST' });
export const closeCodePullRequest = (id: string, prId: string) => apiRequest<void>(`${pr(id, prId)}/close`, { method: 'POST' });
export const addCodePrReviewers = (id: string, prId: string, userIds: string[]) => apiRequest<void>(`${pr(id, prId)}/reviewers`, { method: 'POST', body: { userIds } });
export const syncCodePullRequests = (id: string) => apiRequest<void>(`${ws(id)}/pull-requests/sync`, { method: 'POST' });
export const getCodePrFindings = (id: string, prId: string, status?: string) => apiRequest<CodePrFinding[]>(withQuery(`${pr(id, prId)}/findings`, { status: status || undefined }));
export const getCodePrReadiness = (id: string, prId: string) => apiRequest<CodePrReadiness>(`${pr(id, prId)}/readiness`);
export const runCodePrAiReview = (id: string, prId: string) => apiRequest<void>(`${pr(id, prId)}/ai-review`, { method: 'POST' });
export const decideCodeFinding = (id: string, findingId: string, decision: CodeFindingStatus) =>
  apiRequest<void>(`${ws(id)}${path`/findings/${findingId}`}/decision`, { method: 'POST', body: { decision } });
export const suggestCodeFinding = (id: string, findingId: string) => apiRequest<void>(`${ws(id)}${path`/findings/${findingId}`}/suggestion`, { method: 'POST' });

// Executions.
export const getCodeExecutions = (id: string, take: number) => apiRequest<CodeExecution[]>(withQuery(`${ws(id)}/executions`, { take }));
export const createCodeExecution = (id: string, body: { kind: CodeExecutionKind; command: string; sessionId: string }) =>
  apiRequest<CodeExecution>(`${ws(id)}/executions`, { method: 'POST', body });
const execution = (id: string, executionId: string) => `${ws(id)}${path`/executions/${executionId}`}`;
export const getCodeExecutionLogs = (id: string, executionId: string, afterSeq = 0) => apiRequest<CodeExecutionChunk[]>(withQuery(`${execution(id, executionId)}/logs`, { afterSeq }));
export const cancelCodeExecution = (id: string, executionId: string) => apiRequest<void>(`${execution(id, executionId)}/cancel`, { method: 'POST' });
export const sendCodeExecutionInput = (id: string, executionId: string, data: string) => apiRequest<void>(`${execution(id, executionId)}/input`, { method: 'POST', body: { data } });

// AI, agent runs, task links and sharing.
export const assistCodeWorkspace = (id: string, body: CodeAssistInput) => apiRequest<CodeAssistResult>(`${ws(id)}/ai`, { method: 'POST', body });
export const getCodeIndexStatus = (id: string) => apiRequest<CodeIndexStatus | null>(`${ws(id)}/index`);
export const reindexCodeWorkspace = (id: string) => apiRequest<void>(`${ws(id)}/index`, { method: 'POST' });
export const getCodeImpact = (id: string, target: { path: string } | { symbol: string }) => apiRequest<CodeImpact>(withQuery(`${ws(id)}/impact`, target));
export const getCodeTaskLinks = (id: string) => apiRequest<CodeTaskLink[]>(`${ws(id)}/task-links`);
export const linkCodeTask = (id: string, taskId: string) => apiRequest<void>(`${ws(id)}/task-links`, { method: 'POST', body: { taskId } });
export const unlinkCodeTask = (id: string, taskId: string) => apiRequest<void>(`${ws(id)}${path`/task-links/${taskId}`}`, { method: 'DELETE' });
export const shareCodeWorkspace = (id: string, channelId?: string) => apiRequest<void>(`${ws(id)}/share`, { method: 'POST', body: channelId ? { channelId } : {} });
export const getCodeAgentRuns = (id: string, take = 20) => apiRequest<CodeAgentRun[]>(withQuery(`${ws(id)}/agent-runs`, { take }));
export const getCodeAgentRun = (id: string, runId: string) => apiRequest<CodeAgentRun>(`${ws(id)}${path`/agent-runs/${runId}`}`);
export const createCodeAgentRun = (id: string, body: { prompt: string; taskId?: string; createPr: boolean }) => apiRequest<CodeAgentRun>(`${ws(id)}/agent-runs`, { method: 'POST', body });
export const cancelCodeAgentRun = (id: string, runId: string) => apiRequest<void>(`${ws(id)}${path`/agent-runs/${runId}`}/cancel`, { method: 'POST' });
