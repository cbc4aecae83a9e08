package crux.bridge;

import java.lang.ref.Cleaner;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

/**
 * The Java end of a proxy whose methods the game implements in C++. The id names the C++ handler;
 * once Java lets go of the proxy, the cleaner tells the C++ side to forget it.
 */
public final class NativeInvocationHandler implements InvocationHandler {
    private static final Cleaner CLEANER = Cleaner.create();

    private final long id;

    public NativeInvocationHandler(long id) {
        this.id = id;
        CLEANER.register(this, new Release(id));
    }

    @Override
    public native Object invoke(Object proxy, Method method, Object[] args) throws Throwable;

    private static native void release(long id);

    // Static and holding only the id: a cleaning action that reached the handler would keep it alive.
    private static final class Release implements Runnable {
        private final long id;

        Release(long id) {
            this.id = id;
        }

        @Override
        public void run() {
            release(id);
        }
    }
}
