import { renderHook } from '@testing-library/react';
import { initialAppState, useAppStore } from '../../navigation';
import { useWidthRules } from './desktop_layout';

function resize(width: number) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
  window.dispatchEvent(new Event('resize'));
}

describe('desktop width rules', () => {
  beforeEach(() => {
    resize(1400);
    useAppStore.setState(initialAppState());
  });

  it('collapses below 1024, keeps it collapsed at 1100, expands again from 1280', () => {
    renderHook(() => useWidthRules());
    resize(1000);
    expect(useAppStore.getState().sidebarCollapsed).toBe(true);
    resize(1100);
    expect(useAppStore.getState().sidebarCollapsed).toBe(true);
    resize(1300);
    expect(useAppStore.getState().sidebarCollapsed).toBe(false);
  });

  it('leaves a sidebar the member collapsed by hand collapsed when wide', () => {
    renderHook(() => useWidthRules());
    useAppStore.getState().setSidebarCollapsed(true);
    resize(1300);
    expect(useAppStore.getState().sidebarCollapsed).toBe(true);
  });

  it('closes the details panel below 768', () => {
    renderHook(() => useWidthRules());
    useAppStore.getState().setRightPanelOpen(true);
    resize(700);
    expect(useAppStore.getState().rightPanelOpen).toBe(false);
  });
});
