// Wires the editing session and the live bindings of one workspace to the REST calls, toasts, query cache and realtime room.
import { useContext, useEffect, useMemo, useSyncExternalStore } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { apiSocketOrigin } from '../../app/api';
import { notifyError } from '../../app/query';
import { RealtimeContext } from '../../app/realtime';
import { toastStore } from '@zentrova-one/ui';
import * as api from '../api';
import { CodeBindings } from '../collab/bindings';
import { codeKeys } from '../keys';
import { CodeEditingSession } from '../lib/editing_session';
import { CODE_ROOM_EVENTS, codeRoomRefreshKeys } from '../queries';
import type { CodeCollaborator } from '../types';
import { CODE_PAGE_TEXT as T } from './texts';

/** The collaboration host: the API server's host over ws(s). */
export const CODE_COLLAB_BASE_URL = apiSocketOrigin();

export function useCodeEditing(workspaceId: string, user: CodeCollaborator) {
  const client = useQueryClient();
  const realtime = useContext(RealtimeContext);
  const socket = realtime?.socket ?? null;

  const { session, bindings } = useMemo(() => {
    const bindings = new CodeBindings({
      workspaceId, baseUrl: CODE_COLLAB_BASE_URL, user, getTicket: () => api.getCodeCollabToken(workspaceId),
      onLost: (path, text, why) => session.markLost(path, text, why === 'gone' ? 'deleted' : 'forbidden'),
    });
    const refresh = () => {
      void client.invalidateQueries({ queryKey: codeKeys.files(workspaceId) });
      void client.invalidateQueries({ queryKey: codeKeys.activity(workspaceId) });
    };
    const session = new CodeEditingSession({
      loadFile: (path) => api.getCodeWorkspaceFile(workspaceId, path),
      saveFile: (input) => api.saveCodeWorkspaceFile(workspaceId, input),
      createFile: (path, kind, content = '') => api.saveCodeWorkspaceFile(workspaceId, kind === 'file' ? { path, kind, content } : { path, kind }),
      renameFile: (from, to) => api.renameCodeWorkspaceFile(workspaceId, from, to),
      deleteFile: (path) => api.deleteCodeWorkspaceFile(workspaceId, path),
      onFilesChanged: refresh,
      onError: (error) => notifyError(error),
      onRenamed: (from, to) => void toastStore.getState().add('success', T.renamed(from, to)),
      bind: async (path) => (await bindings.get(path)) !== null,
      unbind: (path) => bindings.dispose(path),
      move: (from, to) => bindings.move(from, to),
    });
    return { session, bindings };
    // The user's colour and name are fixed for the page's life; the workspace id makes a new session.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [workspaceId, client]);

  useEffect(() => {
    session.activate();
    return () => {
      session.dispose();
      bindings.disposeAll();
    };
  }, [session, bindings]);

  // Opening is fire-and-forget.
  useEffect(() => {
    api.openCodeWorkspace(workspaceId).catch(() => undefined);
  }, [workspaceId]);

  // The workspace room: joined whenever the connection is (re)established; each of its events refreshes the page.
  const connected = realtime?.connected ?? false;
  useEffect(() => {
    if (!socket || !connected) return;
    socket.emit('join-code-workspace', workspaceId);
    return () => void socket.emit('leave-code-workspace', workspaceId);
  }, [socket, connected, workspaceId]);
  const onRealtimeEvent = realtime?.onRealtimeEvent;
  useEffect(() => {
    if (!onRealtimeEvent) return;
    const onEvent = (payload: unknown) => {
      for (const queryKey of codeRoomRefreshKeys(workspaceId)) void client.invalidateQueries({ queryKey });
      const path = (payload as { path?: unknown } | null)?.path;
      session.onRoomEvent(typeof path === 'string' ? path : undefined);
    };
    // Open tabs follow files that others rename or delete; a deleted file's text stays for the member to save elsewhere.
    const onMoved = (payload: unknown) => {
      const { path, from } = (payload ?? {}) as { path?: unknown; from?: unknown };
      if (typeof path === 'string' && typeof from === 'string') session.onMoved(from, path);
    };
    const onDeleted = (payload: unknown) => {
      const path = (payload as { path?: unknown } | null)?.path;
      if (typeof path === 'string') session.onDeleted(path, (p) => bindings.binding(p)?.text.toString() ?? null);
    };
    const offs = [
      ...CODE_ROOM_EVENTS.map((event) => onRealtimeEvent(event, onEvent)),
      onRealtimeEvent('code.document.moved', onMoved),
      onRealtimeEvent('code.document.deleted', onDeleted),
    ];
    return () => offs.forEach((off) => off());
  }, [onRealtimeEvent, workspaceId, client, session, bindings]);

  // Leaving the app with unsaved text asks first.
  useEffect(() => {
    const onBeforeUnload = (event: BeforeUnloadEvent) => {
      if (session.dirtyPaths().length === 0) return;
      event.preventDefault();
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => window.removeEventListener('beforeunload', onBeforeUnload);
  }, [session]);

  const state = useSyncExternalStore(session.subscribe, session.snapshot);
  const bindingsVersion = useSyncExternalStore(bindings.subscribe, () => bindings.version);
  return { session, bindings, state, bindingsVersion };
}
